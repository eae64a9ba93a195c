// The cost of finding frames by timing: a million simulated frames through
// the program's receive loop (the synchroniser, the burst it holds, the
// decoder) on a simulated line, without the store.
#include "receiversim.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// One frame every 500 ms in five 8-byte chunks 8 ms apart, as the meter and
// its bridge deliver it.
void synchroniseFrames(benchmark::State& state)
{
    const int frames = int(state.range(0));
    const ReceiverSim::Bytes frame(40, 0x11);
    std::int64_t taken = 0;
    for (auto _ : state) {
        ReceiverSim receiver;
        receiver.onFrame = [&taken](const ReceiverSim::Bytes&, const meterlink::MeterReading&,
                                    std::int64_t) { ++taken; };
        std::int64_t now = 100;
        for (int k = 0; k < frames; ++k) {
            for (int chunk = 0; chunk < 5; ++chunk)
                receiver.addBytes(now + 8 * chunk, frame.data() + 8 * chunk, 8);
            now += 500;
        }
        receiver.finish();
    }
    benchmark::DoNotOptimize(taken);
    state.SetItemsProcessed(state.iterations() * frames);
    state.counters["frames taken"] = benchmark::Counter(double(taken) / double(state.iterations()));
}
BENCHMARK(synchroniseFrames)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();

// The cost of finding frames by timing: a million simulated frames through
// the synchroniser as the receiver drives it (chunks of a USB bridge, the
// looks it asks for), without the decoder and the store.
#include "framesynchroniser.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using meterlink::FrameSynchroniser;

// One frame every 500 ms in five 8-byte chunks 8 ms apart, as the meter and
// its bridge deliver it; between two arrivals the receiver looks at the line
// whenever the synchroniser asks.
void synchroniseFrames(benchmark::State& state)
{
    const int frames = int(state.range(0));
    std::int64_t taken = 0;
    for (auto _ : state) {
        FrameSynchroniser sync;
        sync.open(0);
        std::int64_t now = 100;
        for (int k = 0; k < frames; ++k) {
            for (int chunk = 0; chunk < 5; ++chunk) {
                const std::int64_t arrival = now + 8 * chunk;
                for (std::int64_t t = sync.nextTick(); t >= 0 && t <= arrival; t = sync.nextTick())
                    sync.tick(t);
                sync.bytesArrived(8, arrival);
            }
            now += 500;
            for (std::int64_t t = sync.nextTick(); t >= 0 && t < now; t = sync.nextTick())
                taken += sync.tick(t).action == FrameSynchroniser::Decision::TakeFrame ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(taken);
    state.SetItemsProcessed(state.iterations() * frames);
    state.counters["frames taken"] = benchmark::Counter(double(taken) / double(state.iterations()));
}
BENCHMARK(synchroniseFrames)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();

// Decoding and storing one frame, at several fill levels of the store, the
// memory a full store takes, and the figures of a stretch as long as a full
// store (target: under 5 ms, so that a selection dragged at 60 Hz keeps up).
#include "clock.h"
#include "meterframe.h"
#include "pacedclock.h"
#include "samplestore.h"
#include "sampletimes.h"
#include "stretchstatistics.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstring>

namespace {

QByteArray frameBytes()
{
    QByteArray bytes(meterlink::frameSize, '\0');
    const float values[] = {3.2f, 0.0f, 4.56f, 21.7f, 10.4f, 0.38f};
    for (int i = 0; i < 6; ++i)
        std::memcpy(bytes.data() + 2 + 4 * i, &values[i], 4);
    bytes[26] = char(0x81);
    return bytes;
}

void decodeAndAppend(benchmark::State& state)
{
    PacedClock clock(2);
    model::SampleStore store(clock);
    store.initialiseStore();
    const QByteArray bytes = frameBytes();
    const int fill = int(state.range(0));
    const meterlink::ChannelValues values =
        meterlink::readingOf(meterlink::decodeMeterFrame(bytes)).channels;
    for (int k = 0; k < fill; ++k)
        store.appendSample(values);
    for (auto _ : state) {
        const meterlink::MeterReading decoded =
            meterlink::readingOf(meterlink::decodeMeterFrame(bytes));
        if (decoded.valid)
            store.appendSample(decoded.channels);
        if (store.count() > fill + 1000) {
            // Keep the fill level: refill outside the timing.
            state.PauseTiming();
            store.initialiseStore();
            for (int k = 0; k < fill; ++k)
                store.appendSample(values);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(decodeAndAppend)
    ->Arg(0)
    ->Arg(25000)
    ->Arg(48999)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void fullStoreMemory(benchmark::State& state)
{
    const QByteArray bytes = frameBytes();
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        PacedClock clock(2);
        auto* store = new model::SampleStore(clock);
        store->initialiseStore();
        for (int k = 0; k < model::SampleStore::capacity; ++k)
            store->appendSample(meterlink::readingOf(meterlink::decodeMeterFrame(bytes)).channels);
        const std::size_t after = mallinfo2().uordblks;
        state.counters["store_MB"] = double(after - before) / 1e6;
        delete store;
    }
}
BENCHMARK(fullStoreMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void statisticsOfAFullStretch(benchmark::State& state)
{
    PacedClock clock(2);
    model::SampleStore store(clock);
    store.initialiseStore();
    // Values far from 0, where a one-pass spread would lose its digits.
    for (int k = 0; k < model::SampleStore::capacity; ++k) {
        const double wobble = 0.37 * (k % 997);
        store.appendSample({1e8 + wobble, 20.0 + wobble / 100, 3e4 - wobble, 0.38});
    }
    const model::SampleTimes times(store);
    for (auto _ : state) {
        const model::StretchStatistics figures =
            model::stretchStatistics(store, times, 1, store.count());
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(statisticsOfAFullStretch)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();

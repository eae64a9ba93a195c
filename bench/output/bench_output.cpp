/*
 * Times saving a report and exporting CSV of a full store to a temporary file. It records the
 * file's size and the most heap memory a write needs beyond what was in use before it. Both
 * benchmarks go through writeFullStore and share one store, filled once. AllocationCounter's
 * malloc family supplies the memory figures.
 */
#include "allocationcounter.h"
#include "clock.h"
#include "csvexport.h"
#include "fixeddialog.h"
#include "meterframe.h"
#include "samplereport.h"
#include "samplestore.h"
#include "savedialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

class FixedClock : public model::Clock
{
public:
    // A moment's texts are this clock's current ones.
    QString dateTextAt(qint64) override { return dateText(); }
    QString timeTextAt(qint64) override { return timeText(); }
    QString dateText() override { return QStringLiteral("12/24/2010"); }
    // Constant texts give every write the same date and time, whatever moment it runs.
    QString timeText() override { return QStringLiteral("10:30:15 AM"); }
};

// A full store whose values have the digits the meter's readings have.
const model::SampleStore& fullStore()
{
    static FixedClock clock;
    // Built on first use and kept for every benchmark and repetition, so filling all capacity
    // samples stays outside the timing.
    static model::SampleStore store = [] {
        model::SampleStore filled(clock);
        for (int k = 0; k < model::SampleStore::capacity; ++k) {
            meterlink::MeterFrame frame;
            // Each value cycles with k; for example, k = 30001 gives velocity 0.001 and
            // temperature 18.6.
            frame.velocityValue = 0.001f * float(k % 30000);
            frame.temperatureValue = 18.5f + 0.1f * float(k % 100);
            frame.flowValue = 12.345f + 0.017f * float(k % 5000);
            frame.areaValue = 0.38f;
            filled.appendSample(meterlink::readingOf(frame).channels);
        }
        return filled;
    }();
    return store;
}

enum class Kind { report, csv };

void writeFullStore(benchmark::State& state, Kind kind)
{
    const model::SampleStore& store = fullStore();
    const QString path =
        QDir::temp().filePath(kind == Kind::report ? QStringLiteral("meter-bench-report.txt")
                                                   : QStringLiteral("meter-bench-export.csv"));
    FixedDialog dialog(path);
    FixedClock clock;
    output::OutputFormat format;
    std::size_t peakExtra = 0;
    for (auto _ : state) {
        // After the reset, peak minus before is what this write needs on top of memory already
        // held; the largest over all iterations is kept.
        const std::size_t before = AllocationCounter::inUse();
        AllocationCounter::resetPeak();
        const output::OutputResult result = kind == Kind::report
                                                ? output::saveReport(store, dialog, clock, format)
                                                : output::exportCsv(store, dialog, format);
        peakExtra = std::max(peakExtra, AllocationCounter::peak() - before);
        // A write that does not end as written stops the benchmark with its reason rather than
        // timing a failure.
        if (result.status != output::OutputResult::written) {
            state.SkipWithError(qPrintable(result.reason));
            break;
        }
    }
    // Measured after the loop, so the size is that of the last write; the file is then removed.
    state.counters["file_KiB"] = double(QFileInfo(path).size()) / 1024.0;
    state.counters["peak_extra_KiB"] = double(peakExtra) / 1024.0;
    QFile::remove(path);
}

void BM_SaveReportFullStore(benchmark::State& state)
{
    writeFullStore(state, Kind::report);
}

void BM_ExportCsvFullStore(benchmark::State& state)
{
    writeFullStore(state, Kind::csv);
}

} // namespace

// Targets: report median under 100 ms, export under 60 ms, peak extra memory
// well under the file's size.
BENCHMARK(BM_SaveReportFullStore)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ExportCsvFullStore)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();

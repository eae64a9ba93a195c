// Keeping a recording on disk: one sample stored and appended to the
// recovery file, and a full recording given back at start, both on a real
// file system with the system's fdatasync.
// Targets: appending one sample under 20 us; recovering 50000 samples at
// start under 200 ms.
#include "clock.h"
#include "disksync.h"
#include "messageboxsink.h"
#include "meterframe.h"
#include "pacedclock.h"
#include "recordingguard.h"
#include "recoveryfilewriter.h"
#include "samplestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A sample with the digits the meter's readings have.
meterlink::MeterFrame frame(int k)
{
    meterlink::MeterFrame frame;
    frame.velocityValue = 0.001f * float(k % 30000);
    frame.temperatureValue = 18.5f + 0.1f * float(k % 100);
    frame.flowValue = 12.345f + 0.017f * float(k % 5000);
    frame.areaValue = 0.38f;
    return frame;
}

class YesToRecovery : public MessageSink, public YesNoQuestion
{
public:
    void showMessage(const QString&, const QString&) override {}
    bool askYesNo(const QString&, const QString&) override { return true; }
};

const output::OutputFormat format{lang::Edition::English, output::CodePage::windows1252,
                                  QLatin1Char('.')};

// A sample stored, then its line written through the system; every 2 s one
// of them also forces the file to the disk, as the program does.
void BM_AppendOneSample(benchmark::State& state)
{
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("meter-bench-XXXXXX")));
    const QString path = folder.filePath(QStringLiteral("recovery.csv"));
    PacedClock clock(2);
    model::SampleStore store(clock);
    store.initialiseStore();
    output::SystemDiskSync disk;
    output::RecoveryFileWriter writer(store, format, disk);
    if (!writer.create(path)) {
        state.SkipWithError(qPrintable(writer.errorString()));
        return;
    }
    int k = 0;
    for (auto _ : state) {
        if (store.isFull()) {
            state.PauseTiming();
            store.initialiseStore();
            writer.create(path);
            state.ResumeTiming();
        }
        store.appendSample(frame(++k));
        writer.catchUp();
    }
    if (!writer.isProtecting())
        state.SkipWithError(qPrintable(writer.errorString()));
}

// The start of a program that finds a full recording: the slot locked, the
// file read, the question answered Yes, 50000 samples restored into the
// store, the file carried on.
void BM_RecoverFullRecording(benchmark::State& state)
{
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("meter-bench-XXXXXX")));
    PacedClock clock(2);
    model::SampleStore store(clock);
    store.initialiseStore();
    for (int k = 1; k <= model::SampleStore::capacity; ++k)
        store.appendSample(frame(k));
    output::SystemDiskSync disk;
    {
        output::RecoveryFileWriter writer(store, format, disk);
        writer.create(RecordingGuard::slotPath(folder.path(), 1));
    }
    YesToRecovery answers;
    for (auto _ : state) {
        store.initialiseStore();
        RecordingGuard guard(store, folder.path(), format, answers, answers, disk);
        guard.startUp();
        if (store.count() != model::SampleStore::capacity || !guard.unprotectedReason().isEmpty()) {
            state.SkipWithError("the recording did not come back whole");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_AppendOneSample)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RecoverFullRecording)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // The writer's sync timer needs an event dispatcher.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Keeping a recording on disk: one sample stored and its line queued for the
// recovery file's writer thread, on a real file system with the system's
// fdatasync and with a disk whose every sync takes 50 ms; and a full
// recording given back at start.
// Targets: appending one sample on the window thread, with the writer thread
// behind it, under 5 us, on either disk; recovering 50000 samples at start
// under 200 ms.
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
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

// A sample with the digits the meter's readings have.
meterlink::ChannelValues frame(int k)
{
    meterlink::MeterFrame frame;
    frame.velocityValue = 0.001f * float(k % 30000);
    frame.temperatureValue = 18.5f + 0.1f * float(k % 100);
    frame.flowValue = 12.345f + 0.017f * float(k % 5000);
    frame.areaValue = 0.38f;
    return meterlink::readingOf(frame).channels;
}

class YesToRecovery : public MessageSink, public YesNoQuestion
{
public:
    void showMessage(const QString&, const QString&) override {}
    Answer askYesNo(const QString&, const QString&) override { return Answer::yes; }
};

const output::OutputFormat format{lang::Edition::English, output::CodePage::windows1252,
                                  QLatin1Char('.')};

// The system's own syncs, each taking at least 50 ms, as on a slow disk.
class SlowDiskSync : public output::SystemDiskSync
{
public:
    bool syncData(QFileDevice& file, QString* reason) override
    {
        QThread::msleep(50);
        return SystemDiskSync::syncData(file, reason);
    }
};

// What the window thread spends on one sample: it is stored, then its line is
// made and queued; the writer thread behind it hands the lines to the system
// and forces them to the disk every 2 s, as the program does. The writer
// thread's own work is not counted, but it runs beside.
template <class Disk> void BM_AppendOneSample(benchmark::State& state)
{
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("meter-bench-XXXXXX")));
    const QString path = folder.filePath(QStringLiteral("recovery.csv"));
    PacedClock clock(2);
    model::SampleStore store(clock);
    store.initialiseStore();
    Disk disk;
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
    // After the timed loop: every line reached the file, or a failure is told.
    writer.flush();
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

BENCHMARK_TEMPLATE(BM_AppendOneSample, output::SystemDiskSync)
    ->Name("BM_AppendOneSample/systemDisk")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_AppendOneSample, SlowDiskSync)
    ->Name("BM_AppendOneSample/slowDisk")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RecoverFullRecording)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // The writer thread's news reach the window thread through its event loop.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

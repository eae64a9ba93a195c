// Speed of one received frame through the recording and the real panels of
// the main window, in the order they follow it: the display panel shows the
// frame, the store appends it, the status strip shows the extremes, the graph
// plots it; then the window repaints what changed (offscreen platform).
// Beside it, opening a full export in a viewer window of its own.
#include "clock.h"
#include "csvexport.h"
#include "disksync.h"
#include "encodedlinefile.h"
#include "fixeddialog.h"
#include "graphprinter.h"
#include "mainform.h"
#include "messageboxsink.h"
#include "meterprogram.h"
#include "noprinter.h"
#include "pacedclock.h"
#include "recordingviewer.h"
#include "savedialog.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

class Quiet : public MessageSink, public YesNoQuestion
{
public:
    void showMessage(const QString&, const QString&) override {}
    Answer askYesNo(const QString&, const QString&) override { return Answer::no; }
};

// Frames like the simulated meter's: a velocity drifting between 2 and 8 m/s
// with noise in the last digit, the temperature near 21.5 C, the flow of a
// 0.38 m2 duct; so the numbers on the display change with nearly every frame
// and the extremes now and then.
std::vector<meterlink::MeterReading> meterFrames()
{
    std::vector<meterlink::MeterReading> frames(997);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const double t = double(k) / 40.0;
        const float velocity =
            float(std::round((5.0 + 3.0 * std::sin(t) + 0.03 * double(k * 7 % 5)) * 100) / 100);
        const float temperature = float(std::round((21.5 + 0.3 * std::sin(t / 3)) * 10) / 10);
        meterlink::MeterFrame frame;
        frame.firstReading = velocity;
        frame.secondReading = temperature;
        frame.velocityValue = velocity;
        frame.temperatureValue = temperature;
        frame.flowValue = float(std::round(velocity * 0.38f * 60 * 100) / 100);
        frame.areaValue = 0.38f;
        frame.velocityUnit = meterlink::unit::velocityMs;
        frame.flowUnit = meterlink::unit::flowCmm;
        frame.temperatureUnit = meterlink::unit::temperatureC;
        frames[k] = meterlink::readingOf(frame);
    }
    return frames;
}

// The program's main window, shown; the program is not started, so no
// recovery file is kept and the port stays closed. The frames are handed to
// the recording as the link would.
struct Program
{
    Program() { form.show(); }

    PacedClock clock{5};
    Quiet quiet;
    FixedDialog dialog;
    FixedOpenDialog opener;
    NoPrinter printer;
    output::SystemDiskSync disk;
    MeterProgram meter{{clock,
                        output::OutputFormat{lang::builtEdition(), output::CodePage::windows1252,
                                             QLatin1Char('.')},
                        QString(), quiet, quiet, disk}};
    model::SampleStore& store = meter.store();
    model::Recording& recording = meter.recording();
    MainForm& form = meter.openWindow(dialog, opener, printer);
};

// Frames taken per fill: the store goes from N to N + batch samples, then is
// filled to N again outside the timing.
constexpr int batch = 500;

void fillTo(model::SampleStore& store, const std::vector<meterlink::MeterReading>& frames,
            int count)
{
    store.initialiseStore();
    for (int k = 0; k < count; ++k)
        store.appendSample(frames[std::size_t(k) % frames.size()].channels);
}

// Arg: N, the samples stored when a batch begins. 49500 is the store's last
// batch: it ends at the limit of 50000, after which no frame is taken.
void framePath(benchmark::State& state)
{
    const int stored = int(state.range(0));
    const std::vector<meterlink::MeterReading> frames = meterFrames();
    Program program;
    fillTo(program.store, frames, stored);
    QApplication::processEvents();
    std::size_t next = 0;
    for (auto _ : state) {
        if (program.store.count() == stored + batch) {
            state.PauseTiming();
            fillTo(program.store, frames, stored);
            state.ResumeTiming();
        }
        program.recording.takeFrame(frames[next++ % frames.size()]);
        QApplication::processEvents();
    }
}
BENCHMARK(framePath)
    ->Arg(0)
    ->Arg(5000)
    ->Arg(model::SampleStore::capacity - batch)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The program's resident memory, in MB.
double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toDouble() * 4096 / 1e6 : 0.0;
}

// A full store's export (50000 rows) opened from the main window and shown in
// a viewer of its own, its first page painted. Target: under 300 ms, and under
// 20 MB beyond what the program holds without it (beside_MB, the most the
// resident memory grew while a viewer was open).
void openFullExport(benchmark::State& state)
{
    Program program;
    fillTo(program.store, meterFrames(), model::SampleStore::capacity);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.csv"));
    output::EncodedLineFile file(output::CodePage::windows1252);
    if (!file.open(path)) {
        state.SkipWithError("the export cannot be written");
        return;
    }
    output::writeCsv(file, program.store, lang::builtEdition());
    if (!file.commit()) {
        state.SkipWithError("the export cannot be written");
        return;
    }
    program.store.initialiseStore();
    QApplication::processEvents();
    const double before = residentMegabytes();
    double beside = 0.0;
    for (auto _ : state) {
        RecordingViewer* viewer = program.form.openRecordingFile(path);
        QApplication::processEvents();
        state.PauseTiming();
        if (!viewer || viewer->store().count() != model::SampleStore::capacity) {
            state.SkipWithError("the export did not open whole");
            return;
        }
        beside = std::max(beside, residentMegabytes() - before);
        viewer->close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["beside_MB"] = beside;
}
BENCHMARK(openFullExport)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

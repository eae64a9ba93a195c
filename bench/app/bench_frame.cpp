// Speed of one received frame through the recording and the real panels of
// the main window, in the order they follow it: the display panel shows the
// frame, the store appends it, the status strip shows the extremes, the graph
// plots it; then the window repaints what changed (offscreen platform).
#include "clock.h"
#include "disksync.h"
#include "fixeddialog.h"
#include "graphprinter.h"
#include "mainform.h"
#include "messageboxsink.h"
#include "meterprogram.h"
#include "noprinter.h"
#include "pacedclock.h"
#include "savedialog.h"

#include <QApplication>

#include <benchmark/benchmark.h>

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

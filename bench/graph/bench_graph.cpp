// Speed of the graph: one full redraw of a full view, the drawing of one new
// segment while following, and the graph's whole share of one appended sample
// with the store at its limit.
#include "clock.h"
#include "frmgraphshow.h"
#include "graphplotter.h"
#include "graphprinter.h"
#include "messagesink.h"
#include "meterframe.h"
#include "noprinter.h"
#include "samplestore.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

class BenchClock : public model::Clock
{
public:
    // A moment's texts are this clock's current ones.
    QString dateTextAt(qint64) override { return dateText(); }
    QString timeTextAt(qint64) override { return timeText(); }
    QString dateText() override { return QStringLiteral("12/24/2010"); }
    QString timeText() override { return QString::number(++m_tick); }

private:
    int m_tick = 0;
};

class NoMessages : public MessageSink
{
public:
    void showMessage(const QString&, const QString&) override {}
};

void fill(model::SampleStore& store, int count)
{
    for (int k = store.count() + 1; k <= count; ++k) {
        const double t = k / 25.0;
        meterlink::MeterFrame frame;
        frame.velocityValue = float(3000 + 2500 * std::sin(t));
        frame.temperatureValue = float(1500 + 1000 * std::cos(t));
        frame.flowValue = float(4500 + 800 * std::sin(2 * t));
        frame.areaValue = float(2000 + 50 * (k % 40));
        store.appendSample(meterlink::readingOf(frame).channels);
    }
}

void fullRedraw(benchmark::State& state)
{
    BenchClock clock;
    model::SampleStore store(clock);
    fill(store, 1000);
    const graph::GraphSettings settings;
    const graph::GraphPlotter plotter(Qt::white, Qt::black);
    QImage image = plotter.blankImage();
    const graph::GraphView view{420, 210};
    for (auto _ : state) {
        plotter.draw(image, store, settings, view);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(fullRedraw)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// Following: a view of 120 samples drawn, the 121st added by extend(). Each
// run first puts back the 120-sample drawing outside the timing.
void extendOneSegment(benchmark::State& state)
{
    BenchClock clock;
    model::SampleStore store(clock);
    fill(store, 1000);
    const graph::GraphSettings settings;
    graph::GraphPlotter plotter(Qt::white, Qt::black);
    QImage drawn = plotter.blankImage();
    plotter.draw(drawn, store, settings, graph::GraphView{420, 120});
    QImage image = drawn;
    for (auto _ : state) {
        state.PauseTiming();
        image = drawn.copy();
        state.ResumeTiming();
        benchmark::DoNotOptimize(plotter.extend(image, store, settings, {420, 121}, 120));
    }
}
BENCHMARK(extendOneSegment)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// graphnewdata at N = 50000 while following, with the shown window repainting
// afterwards. A full store takes no more samples: the view stays, so nothing
// is drawn again.
void graphnewdataAtFullStore(benchmark::State& state)
{
    BenchClock clock;
    model::SampleStore store(clock);
    graph::GraphSettings settings;
    NoPrinter printer;
    NoMessages messages;
    graph::FrmGraphShow window(store, settings, printer, messages);
    window.show();
    fill(store, model::SampleStore::capacity);
    window.graphnewdata();
    QApplication::processEvents();
    for (auto _ : state) {
        window.graphnewdata();
        QApplication::processEvents();
    }
}
BENCHMARK(graphnewdataAtFullStore)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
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

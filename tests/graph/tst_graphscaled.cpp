// The graph on a screen scaled to 200 %: the plot is drawn in the screen's
// device pixels, thin and fine, not as the 100 % image doubled; printing
// still sends the whole window.
#include "graphrig.h"

#include <QApplication>
#include <QtTest>

#include <cmath>

using namespace graph;

namespace {

const QRgb red = qRgb(255, 0, 0);

// Velocity flat at 1500 of 6000 (y = 265.5); above it the other channels
// rise and fall steeply.
std::array<float, 4> flatVelocity(int k)
{
    const float swing = k % 2 ? 5500.0f : 2000.0f;
    return {1500.0f, swing, 7500.0f - swing, 4000.0f};
}

// The picture of the 100 % window test, for a reviewer to compare.
std::array<float, 4> wave(int k)
{
    const double t = k / 25.0;
    return {float(3000 + 2500 * std::sin(t)), float(1500 + 1000 * std::cos(t * 0.7)),
            float(4500 + 800 * std::sin(t * 1.9)), float(2000 + 50 * (k % 40))};
}

} // namespace

class TestGraphScaled : public QObject
{
    Q_OBJECT
private slots:
    void plotIsDrawnInDevicePixels();
    void printingSendsTheWholeWindowAtTheScreensRatio();
    void renderWindow();
};

void TestGraphScaled::plotIsDrawnInDevicePixels()
{
    GraphRig rig;
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    QCOMPARE(rig.window.devicePixelRatioF(), 2.0);
    rig.feed(100, flatVelocity);
    const QImage& plot = rig.window.plotImage();
    QCOMPARE(plot.devicePixelRatio(), 2.0);
    QCOMPARE(plot.size(), QSize(1264, 712));
    QCOMPARE(plot, rig.fullDrawing(GraphView{0, 100}));

    // What the screen shows: the window as drawn at its ratio. The velocity
    // trace is one device pixel tall in every column it crosses.
    const QImage screen = rig.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(screen.size(), QSize(1444, 958));
    QCOMPARE(screen.copy(128, 128, 1264, 712), plot.convertToFormat(QImage::Format_RGB32));
    for (int x = 128; x < 128 + 2 * 3 * 99; ++x) {
        QVERIFY2(countPixels(screen, red, -1, x) == 1, qPrintable(QString::number(x)));
        QCOMPARE(screen.pixel(x, 128 + 531), red);
    }
}

void TestGraphScaled::printingSendsTheWholeWindowAtTheScreensRatio()
{
    GraphRig rig;
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    rig.feed(300, flatVelocity);
    const QImage before = rig.window.plotImage();
    rig.window.printsub();
    QVERIFY(rig.sink.texts.isEmpty());
    const QImage page = rig.printer.printed.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(page.size(), QSize(1444, 958));
    QCOMPARE(page.copy(128, 128, 1264, 712), before.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(rig.window.plotImage(), before);
}

void TestGraphScaled::renderWindow()
{
    GraphRig rig;
    rig.feed(400, wave);
    const QString file =
        QStringLiteral(METER_ARTIFACTS_DIR "/graph-window-%1-200-percent.png")
            .arg(QString::fromLatin1(lang::editionName(lang::builtEdition())).toLower());
    QVERIFY(rig.window.grab().save(file));
}

int main(int argc, char** argv)
{
    // The scale must be in place before the application starts.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestGraphScaled test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_graphscaled.moc"

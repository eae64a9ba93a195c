#include "graphfixture.h"
#include "graphplotter.h"
#include "graphview.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace graph;

namespace {

const QRgb red = qRgb(255, 0, 0);
const QRgb green = qRgb(0, 255, 0);
const QRgb blue = qRgb(0, 0, 255);
const QRgb black = qRgb(0, 0, 0);
const QRgb white = qRgb(255, 255, 255);
const QRgb gridColour = qRgb(0, 0, 128);

} // namespace

class TestGraphPlotter : public QObject
{
    Q_OBJECT
private slots:
    void yMapping_data();
    void yMapping();
    void thousandAtSixThousandLiesOnTheLowestGridLine();
    void firstScreenStartsWithAFlatStub();
    void areaTraceLiesOverTheOthers();
    void hiddenChannelLeavesNoPixel();
    void negativeValueIsCutOffAtTheBottom();
    void withoutViewOnlyTheGridRemains();
    void traceAndGridAreOneDevicePixelThin_data();
    void traceAndGridAreOneDevicePixelThin();
    void extendingEqualsAFullDrawing_data();
    void extendingEqualsAFullDrawing();

private:
    QImage plot(int count, const SampleValues& values, const GraphSettings& settings,
                std::optional<GraphView> view);
};

QImage TestGraphPlotter::plot(int count, const SampleValues& values, const GraphSettings& settings,
                              std::optional<GraphView> view)
{
    FixedClock clock;
    model::SampleStore store(clock);
    fillStore(store, clock, count, values);
    const GraphPlotter plotter{QColor::fromRgb(white), QColor::fromRgb(gridColour)};
    // Start from a dirty image: the plot routine must erase it whole.
    QImage image = plotter.blankImage();
    image.fill(Qt::magenta);
    plotter.draw(image, store, settings, view);
    return image;
}

void TestGraphPlotter::yMapping_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("fullScale");
    QTest::addColumn<float>("y");
    QTest::newRow("1000 of 6000 on grid line 295") << 1000.0 << 6000.0 << 295.0f;
    QTest::newRow("full scale at the top edge") << 6000.0 << 6000.0 << 0.0f;
    QTest::newRow("zero at 354") << 0.0 << 6000.0 << 354.0f;
    QTest::newRow("twice full scale above the area") << 20.0 << 10.0 << -354.0f;
    QTest::newRow("negative below the area") << -5.0 << 10.0 << 531.0f;
    QTest::newRow("rounded to single precision") << 1.0 << 3.0 << float(354.0 - 354.0 / 3.0);
}

void TestGraphPlotter::yMapping()
{
    QFETCH(double, value);
    QFETCH(double, fullScale);
    QFETCH(float, y);
    QCOMPARE(GraphPlotter::yOf(value, fullScale), y);
}

void TestGraphPlotter::thousandAtSixThousandLiesOnTheLowestGridLine()
{
    GraphSettings settings;
    settings.channelShown = {true, false, false, false};
    const QImage image = plot(
        10,
        [](int) {
            return std::array<float, 4>{1000, 0, 0, 0};
        },
        settings, GraphView{0, 10});
    // Along row 295 the red trace and the dotted grid alternate up to x = 30.
    for (int x = 0; x <= 30; ++x) {
        const QRgb pixel = image.pixel(x, 295) & 0xFFFFFF;
        QVERIFY2(pixel == (red & 0xFFFFFF) || pixel == (gridColour & 0xFFFFFF),
                 qPrintable(QString::number(x)));
    }
    QVERIFY(countPixels(image, red, 295) >= 10);
    QCOMPARE(countPixels(image, red), countPixels(image, red, 295));
}

void TestGraphPlotter::firstScreenStartsWithAFlatStub()
{
    GraphSettings settings;
    settings.fullScale = 354; // y = 354 - value
    settings.channelShown = {true, false, false, false};
    const QImage image = plot(
        2,
        [](int k) {
            return std::array<float, 4>{k == 1 ? 100.0f : 200.0f, 0, 0, 0};
        },
        settings, GraphView{0, 2});
    for (int x = 0; x <= 3; ++x)
        QCOMPARE(image.pixel(x, 254), red);
    QCOMPARE(image.pixel(6, 154), red);
    QCOMPARE(countPixels(image, red, -1, 7), 0);
}

void TestGraphPlotter::areaTraceLiesOverTheOthers()
{
    GraphSettings settings;
    settings.fullScale = 354;
    const QImage image = plot(
        100,
        [](int) {
            return std::array<float, 4>{100, 100, 100, 100};
        },
        settings, GraphView{0, 100});
    for (int x = 0; x <= 300; ++x)
        QVERIFY2(image.pixel(x, 254) == black || (x == 160 && image.pixel(x, 254) == gridColour),
                 qPrintable(QString::number(x)));
    QCOMPARE(countPixels(image, red), 0);
    QCOMPARE(countPixels(image, green), 0);
    QCOMPARE(countPixels(image, blue), 0);
}

void TestGraphPlotter::hiddenChannelLeavesNoPixel()
{
    GraphSettings settings;
    settings.fullScale = 354;
    settings.channelShown = {true, false, true, true};
    const QImage image = plot(
        300,
        [](int k) {
            return std::array<float, 4>{float(k % 50), 120, 200, 300};
        },
        settings, GraphView{210, 90});
    QCOMPARE(countPixels(image, green), 0);
    QVERIFY(countPixels(image, red) > 0);
    // Flat traces from x = 0 to 270, crossed by the dotted grid column at 160.
    QVERIFY(countPixels(image, blue, 154) >= 270);
    QCOMPARE(countPixels(image, blue), countPixels(image, blue, 154));
    QVERIFY(countPixels(image, black, 54) >= 270);
    QCOMPARE(countPixels(image, black), countPixels(image, black, 54));
}

void TestGraphPlotter::negativeValueIsCutOffAtTheBottom()
{
    GraphSettings settings;
    settings.fullScale = 10;
    settings.channelShown = {true, false, false, false};
    // y(2) = 283.2; sample 5 at -5 lies at y = 531, far below the area.
    const QImage image = plot(
        10,
        [](int k) {
            return std::array<float, 4>{k == 5 ? -5.0f : 2.0f, 0, 0, 0};
        },
        settings, GraphView{0, 10});
    QVERIFY(countPixels(image, red, GraphPlotter::height - 1) > 0);
    for (int x : {0, 3, 6, 9, 21, 24, 27, 30}) {
        QCOMPARE(image.pixel(x, 283), red);
        QCOMPARE(countPixels(image, red, -1, x), 1);
    }
}

void TestGraphPlotter::withoutViewOnlyTheGridRemains()
{
    const QImage image = plot(211, constantValues, GraphSettings{}, std::nullopt);
    QCOMPARE(countPixels(image, qRgb(255, 0, 255)), 0);
    for (const QRgb colour : {red, green, blue, black})
        QCOMPARE(countPixels(image, colour), 0);
    // Dotted: every other pixel along each grid line.
    for (int y : {59, 118, 177, 236, 295})
        QVERIFY(countPixels(image, gridColour, y) >= GraphPlotter::width / 2 - 4);
    for (int x : {160, 311, 472})
        QVERIFY(countPixels(image, gridColour, -1, x) >= GraphPlotter::height / 2 - 8);
    QCOMPARE(countPixels(image, gridColour, 100), 3);
}

void TestGraphPlotter::traceAndGridAreOneDevicePixelThin_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("200 %") << 2.0;
    QTest::newRow("300 %") << 3.0;
}

void TestGraphPlotter::traceAndGridAreOneDevicePixelThin()
{
    QFETCH(qreal, ratio);
    FixedClock clock;
    model::SampleStore store(clock);
    // y = 354 - value: flat at 254 up to x = 6, a steep rise to 54 at x = 9,
    // then flat again to x = 30.
    fillStore(store, clock, 10, [](int k) {
        return std::array<float, 4>{k <= 2 ? 100.0f : 300.0f, 0, 0, 0};
    });
    GraphSettings settings;
    settings.fullScale = 354;
    settings.channelShown = {true, false, false, false};
    const GraphPlotter plotter{QColor::fromRgb(white), QColor::fromRgb(gridColour)};
    QImage image = plotter.blankImage(ratio);
    plotter.draw(image, store, settings, GraphView{0, 10});

    QCOMPARE(image.size(), QSize(qRound(632 * ratio), qRound(356 * ratio)));
    QCOMPARE(image.devicePixelRatio(), ratio);
    const auto device = [ratio](double logical) { return qRound(logical * ratio); };
    // One device pixel tall along the flat stretch, one wide up the rise
    // (away from the grid's rows, whose dots lie over the trace): the 100 %
    // drawing doubled would be two.
    for (int x = device(10); x <= device(29); ++x) {
        QVERIFY2(image.pixel(x, device(54)) == red, qPrintable(QString::number(x)));
        QVERIFY2(countPixels(image, red, -1, x) == 1, qPrintable(QString::number(x)));
    }
    for (int y = device(54) + 2; y <= device(254) - 2; ++y) {
        if (y == device(59) || y == device(118) || y == device(177) || y == device(236))
            continue;
        QVERIFY2(countPixels(image, red, y) == 1, qPrintable(QString::number(y)));
    }
    // The grid's dots are single device pixels, every other one along a line.
    // Dotted: every even device pixel along a grid line is a dot and no odd
    // one is, except where a line of the other direction crosses; the lines
    // beside it hold only those crossings.
    const int gridRow = device(118);
    for (int x = 0; x < image.width(); x += 2)
        QVERIFY2(image.pixel(x, gridRow) == gridColour, qPrintable(QString::number(x)));
    QVERIFY(countPixels(image, gridColour, gridRow) <= (image.width() + 1) / 2 + 3);
    QVERIFY(countPixels(image, gridColour, gridRow + 1) <= 3);
    const int gridColumn = device(311);
    for (int y = 0; y < image.height(); y += 2)
        QVERIFY2(image.pixel(gridColumn, y) == gridColour, qPrintable(QString::number(y)));
    QVERIFY(countPixels(image, gridColour, -1, gridColumn) <= (image.height() + 1) / 2 + 5);
    QVERIFY(countPixels(image, gridColour, -1, gridColumn + 1) <= 5);
}

void TestGraphPlotter::extendingEqualsAFullDrawing_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<double>("fullScale");
    QTest::addColumn<QList<bool>>("shown");
    const QList<bool> all{true, true, true, true};
    QTest::newRow("100 %") << 1.0 << 6000.0 << all;
    QTest::newRow("150 %") << 1.5 << 6000.0 << all;
    QTest::newRow("200 %") << 2.0 << 6000.0 << all;
    QTest::newRow("traces leaving the area") << 1.0 << 3000.0 << all;
    QTest::newRow("200 %, two channels hidden")
        << 2.0 << 6000.0 << QList<bool>{false, true, true, false};
}

// Follows a store sample by sample across two page turns, drawing as the graph
// window does: new segments only while the view grows, a full drawing when
// it turns a page. After every sample the image must be the full drawing of
// that view, and nothing outside the area extend() reports may have changed.
void TestGraphPlotter::extendingEqualsAFullDrawing()
{
    QFETCH(qreal, ratio);
    QFETCH(double, fullScale);
    QFETCH(QList<bool>, shown);
    FixedClock clock;
    model::SampleStore store(clock);
    // Traces that cross, overlap and jump: velocity and temperature cross each
    // other twice a period, flow runs flat through both, area climbs in steps
    // and meets flow every so often.
    fillStore(store, clock, 470, [](int k) {
        const double t = k / 9.0;
        return std::array<float, 4>{float(3000 + 2900 * std::sin(t)),
                                    float(3000 + 2900 * std::sin(t + 0.4)), 3000.0f,
                                    float(1000 * (k % 7))};
    });
    GraphSettings settings;
    settings.fullScale = fullScale;
    for (int channel = 0; channel < 4; ++channel)
        settings.channelShown[std::size_t(channel)] = shown[channel];
    GraphPlotter plotter{QColor::fromRgb(white), QColor::fromRgb(gridColour)};

    QImage image = plotter.blankImage(ratio);
    std::optional<GraphView> drawn;
    plotter.draw(image, store, settings, drawn);
    int extended = 0;
    for (int count = 1; count <= store.count(); ++count) {
        const std::optional<GraphView> view = chooseView(count, false, 1);
        const QImage before = image;
        if (drawn && view && drawn->base == view->base && drawn->length < view->length) {
            const QRect changed = plotter.extend(image, store, settings, *view, drawn->length);
            ++extended;
            // The device columns of the logical area reported.
            const int left = int(std::floor(changed.left() * ratio));
            const int right = int(std::ceil((changed.right() + 1) * ratio));
            for (int y = 0; y < image.height(); ++y) {
                const auto* was = reinterpret_cast<const QRgb*>(before.constScanLine(y));
                const auto* is = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                QVERIFY2(std::equal(was, was + left, is) &&
                             std::equal(was + right, was + image.width(), is + right),
                         qPrintable(QStringLiteral("outside the reported area, count %1, row %2")
                                        .arg(count)
                                        .arg(y)));
            }
        } else {
            plotter.draw(image, store, settings, view);
        }
        drawn = view;
        QImage full = plotter.blankImage(ratio);
        plotter.draw(full, store, settings, view);
        QVERIFY2(image == full, qPrintable(QStringLiteral("count %1").arg(count)));
    }
    // Drawn whole: the starts of the three pages (counts 1, 2; 211, 212;
    // 420 to 422), where the view is empty or new.
    QCOMPARE(extended, store.count() - 7);
}

QTEST_MAIN(TestGraphPlotter)
#include "tst_graphplotter.moc"

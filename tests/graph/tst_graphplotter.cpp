#include "graphfixture.h"
#include "graphplotter.h"
#include "graphview.h"

#include <QtTest>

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

QTEST_MAIN(TestGraphPlotter)
#include "tst_graphplotter.moc"

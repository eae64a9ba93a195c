/*
 * Tests the page and scroll arithmetic of the graph, as pure functions and through a navigation
 * object. The checks cover which stretch of samples a scroll position shows, where the five time
 * labels fall, and how navigation follows new samples or holds a browsed view. They also cover the
 * fixed table of full-scale ranges and when a new drawing may extend the one shown. Pages hold 210
 * samples and positions step 21 samples, ten per page. Following shows the newest page, while
 * browsing shows up to 210 samples from base (position - 1) * 21. Navigation rows replay sample
 * arrivals and user positions on one GraphNavigation that shares a GraphSettings.
 */
#include "graphnavigation.h"
#include "graphsettings.h"
#include "graphview.h"
#include "plotcontent.h"
#include "rangetable.h"

#include <QtTest>

#include <cmath>

using namespace graph;

using LabelSamples = std::array<int, timeLabelCount>;
// Lets a std::array of label samples serve as a column type.
Q_DECLARE_METATYPE(LabelSamples)
Q_DECLARE_METATYPE(PlotContent)

class TestGraphLogic : public QObject
{
    Q_OBJECT
private slots:
    void viewScrollAndTimeLabels_data();
    void viewScrollAndTimeLabels();
    void navigation_data();
    void navigation();
    void followingTurnsPagesOnlyAtMultiplesOf210();
    void rangeLookup_data();
    void rangeLookup();
    void rangeCaptionsAreTheRoundedSixths();
    void rangeHoldingIsTheSmallestThatHolds_data();
    void rangeHoldingIsTheSmallestThatHolds();
    void onlyALongerViewOfTheSameDrawingIsExtended_data();
    void onlyALongerViewOfTheSameDrawingIsExtended();
};

void TestGraphLogic::viewScrollAndTimeLabels_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("browsing");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("length");
    QTest::addColumn<LabelSamples>("labels"); // 0: the label shows " "

    // A view needs at least two samples to be drawn: one sample gives no view, and so does a new
    // page holding one sample.
    QTest::newRow("one sample draws nothing")
        << 1 << false << 1 << 1 << false << 0 << 0 << LabelSamples{};
    QTest::newRow("two samples: first screen")
        << 2 << false << 1 << 1 << true << 0 << 2 << LabelSamples{1, 0, 0, 0, 0};
    // Labels sit at offsets 1, 52, 105, 157 and 210 from the base, and a label past the last
    // sample shows blank, so 60 samples reach only the second.
    QTest::newRow("60 samples reach LabelB1 only")
        << 60 << false << 1 << 1 << true << 0 << 60 << LabelSamples{1, 52, 0, 0, 0};
    QTest::newRow("210 samples fill every label")
        << 210 << false << 1 << 1 << true << 0 << 210 << LabelSamples{1, 52, 105, 157, 210};
    // Following turns the page once the first screen overflows. 211 samples give maximum 11 and
    // base 210, which holds one sample and so is not drawn.
    QTest::newRow("211: new page with one sample is empty")
        << 211 << false << 11 << 11 << false << 0 << 0 << LabelSamples{};
    QTest::newRow("420: new page with no sample is empty")
        << 420 << false << 21 << 21 << false << 0 << 0 << LabelSamples{};
    QTest::newRow("421: new page with one sample is empty")
        << 421 << false << 21 << 21 << false << 0 << 0 << LabelSamples{};
    QTest::newRow("425: page starts at sample 420")
        << 425 << false << 21 << 21 << true << 420 << 5 << LabelSamples{421, 0, 0, 0, 0};
    // Because 1000 = 4 * 210 + 160, the base is 840 and the length 160, and the fifth label, 1050,
    // lies past the end.
    QTest::newRow("1000 following: newest page")
        << 1000 << false << 41 << 41 << true << 840 << 160 << LabelSamples{841, 892, 945, 997, 0};
    QTest::newRow("1000 browsing at 1: the first screen")
        << 1000 << true << 1 << 41 << true << 0 << 210 << LabelSamples{1, 52, 105, 157, 210};
    QTest::newRow("1000 browsing at 3: samples 42 to 252")
        << 1000 << true << 3 << 41 << true << 42 << 210 << LabelSamples{43, 94, 147, 199, 252};
    // The browsing length is at most 210 and at most what is stored past the base: position 40
    // gives 819, and 1000 - 819 = 181.
    QTest::newRow("1000 browsing one step left of the end")
        << 1000 << true << 40 << 41 << true << 819 << 181 << LabelSamples{820, 871, 924, 976, 0};
    QTest::newRow("50000 browsing at 1")
        << 50000 << true << 1 << 2381 << true << 0 << 210 << LabelSamples{1, 52, 105, 157, 210};
    // 50000 = 238 * 210 + 20 gives maximum 1 + 238 * 10 = 2381. Position 2380 has base 2379 * 21 =
    // 49959 and holds 41 samples.
    QTest::newRow("50000 browsing at 2380: last held view")
        << 50000 << true << 2380 << 2381 << true << 49959 << 41 << LabelSamples{49960, 0, 0, 0, 0};
    QTest::newRow("50000 following at 2381")
        << 50000 << false << 2381 << 2381 << true << 49980 << 20 << LabelSamples{49981, 0, 0, 0, 0};
}

void TestGraphLogic::viewScrollAndTimeLabels()
{
    QFETCH(int, count);
    QFETCH(bool, browsing);
    QFETCH(int, position);
    QFETCH(int, maximum);
    QFETCH(bool, drawn);
    QFETCH(int, base);
    QFETCH(int, length);
    QFETCH(LabelSamples, labels);

    QCOMPARE(scrollMaximum(count), maximum);
    const std::optional<GraphView> view = chooseView(count, browsing, position);
    QCOMPARE(view.has_value(), drawn);
    if (!view)
        return;
    QCOMPARE(view->base, base);
    QCOMPARE(view->length, length);
    // A view never reaches past the stored samples.
    QVERIFY(view->base + view->length <= count);
    QCOMPARE(timeLabelSamples(*view), labels);
}

void TestGraphLogic::navigation_data()
{
    // Samples arrive one by one up to start; the user then sets each of
    // userPositions in turn; then samples arrive up to end.
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("userPositions");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("browsing");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("length");

    // With 150 samples the maximum is 1, so setting position 1 is not browsing.
    QTest::newRow("150 samples: the bar cannot browse")
        << 150 << QList<int>{1} << 150 << false << 1 << 1 << 0 << 150;
    QTest::newRow("210 then 211: position follows to 11")
        << 210 << QList<int>{} << 211 << false << 11 << 11 << 0 << 0;
    QTest::newRow("one step left at 1000 browses")
        << 1000 << QList<int>{40} << 1000 << true << 40 << 41 << 819 << 181;
    // A held view keeps its base as samples arrive and grows, here to 182, up to the 210 of a full
    // screen.
    QTest::newRow("the next sample keeps the held position")
        << 1000 << QList<int>{40} << 1001 << true << 40 << 41 << 819 << 182;
    // At 1050 a page turns, but while browsing only the maximum rises, to 51, and the held view at
    // 819 fills to 210.
    QTest::newRow("a page turn while browsing grows only the maximum")
        << 1049 << QList<int>{40} << 1050 << true << 40 << 51 << 819 << 210;
    // Setting the maximum again ends browsing and shows the newest page.
    QTest::newRow("back to the maximum resumes following")
        << 1000 << QList<int>{40, 41} << 1000 << false << 41 << 41 << 840 << 160;
    QTest::newRow("following again moves with the next page")
        << 1000 << QList<int>{3, 41} << 1050 << false << 51 << 51 << 0 << 0;
}

void TestGraphLogic::navigation()
{
    QFETCH(int, start);
    QFETCH(QList<int>, userPositions);
    QFETCH(int, end);
    QFETCH(bool, browsing);
    QFETCH(int, position);
    QFETCH(int, maximum);
    QFETCH(int, base);
    QFETCH(int, length);

    GraphSettings settings;
    GraphNavigation navigation(settings);
    // sampleCounted returns true when the position should move. The lambda then reports
    // navigation.position() back through positionChanged, and this test follows that order for
    // every arrival.
    auto append = [&](int count) {
        if (navigation.sampleCounted(count))
            navigation.positionChanged(navigation.position(), count);
    };
    for (int n = 1; n <= start; ++n)
        append(n);
    // All user positions are set at count start, before more samples arrive.
    for (const int p : userPositions)
        navigation.positionChanged(p, start);
    for (int n = start + 1; n <= end; ++n)
        append(n);

    QCOMPARE(settings.browsing, browsing);
    QCOMPARE(navigation.minimum(), 1);
    QCOMPARE(navigation.position(), position);
    QCOMPARE(navigation.maximum(), maximum);
    // The view is asked for at the final count, so a following navigation shows the page for end.
    const std::optional<GraphView> view = navigation.view(end);
    QCOMPARE(view.has_value(), length > 0);
    if (view)
        QCOMPARE(*view, (GraphView{base, length}));
}

void TestGraphLogic::followingTurnsPagesOnlyAtMultiplesOf210()
{
    GraphSettings settings;
    GraphNavigation navigation(settings);
    QList<int> moves;
    // At every count the position stays within the maximum. It moves first at 211 and then at each
    // later multiple of 210.
    for (int n = 1; n <= 1300; ++n) {
        if (navigation.sampleCounted(n)) {
            moves << n;
            navigation.positionChanged(navigation.position(), n);
        }
        QVERIFY(navigation.position() <= navigation.maximum());
    }
    QCOMPARE(moves, (QList<int>{211, 420, 630, 840, 1050, 1260}));
    QVERIFY(!settings.browsing);
}

// Lookup matches the entry text exactly. Other spellings of a value, a trailing space, empty text
// and numbers missing from the table all find nothing.
void TestGraphLogic::rangeLookup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("fullScale");
    QTest::addColumn<QStringList>("labels"); // Label_Range6 down to Label_Range1

    // Labels are the full scale times k/6 for k from 6 down to 1, rounded to one decimal with a
    // trailing .0 dropped. For 10, 10 * 5/6 = 8.33 gives 8.3, and 10 * 3/6 gives 5.
    QTest::newRow("10") << "10" << true << 10.0
                        << QStringList{"10", "8.3", "6.7", "5", "3.3", "1.7"};
    QTest::newRow("1000") << "1000" << true << 1000.0
                          << QStringList{"1000", "833.3", "666.7", "500", "333.3", "166.7"};
    QTest::newRow("6000000") << "6000000" << true << 6000000.0
                             << QStringList{"6000000", "5000000", "4000000",
                                            "3000000", "2000000", "1000000"};
    QTest::newRow("typed 500 is no entry") << "500" << false << 0.0 << QStringList{};
    QTest::newRow("trailing space is no match") << "10 " << false << 0.0 << QStringList{};
    QTest::newRow("same value written otherwise") << "6E3" << false << 0.0 << QStringList{};
    QTest::newRow("empty text") << "" << false << 0.0 << QStringList{};
}

void TestGraphLogic::rangeLookup()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(double, fullScale);
    QFETCH(QStringList, labels);

    const RangeEntry* entry = findRange(text);
    QCOMPARE(entry != nullptr, found);
    if (!entry)
        return;
    QCOMPARE(entry->fullScale, fullScale);
    QStringList actual;
    for (const char16_t* label : entry->labels)
        actual << QString::fromUtf16(label);
    QCOMPARE(actual, labels);
}

// rangeHolding picks the smallest full scale not below the value, inclusive: 30 keeps 30, while
// 30.001 moves to 60. Zero and values below the smallest get 10, and values beyond 6000000 stay at
// 6000000.
void TestGraphLogic::rangeHoldingIsTheSmallestThatHolds_data()
{
    QTest::addColumn<double>("largest");
    QTest::addColumn<double>("fullScale");
    QTest::newRow("nothing above 0") << 0.0 << 10.0;
    QTest::newRow("below the smallest") << 7.5 << 10.0;
    QTest::newRow("on an entry") << 30.0 << 30.0;
    QTest::newRow("just above one") << 30.001 << 60.0;
    QTest::newRow("a flow") << 177.7 << 300.0;
    QTest::newRow("beyond the largest") << 9e6 << 6000000.0;
}

void TestGraphLogic::rangeHoldingIsTheSmallestThatHolds()
{
    QFETCH(double, largest);
    QFETCH(double, fullScale);
    QCOMPARE(rangeHolding(largest).fullScale, fullScale);
}

// Rebuilds each caption from its full scale as round(fullScale * k / 6 * 10) / 10, printed with
// one decimal and any .0 chopped. For 1000 and k 5 that is round(8333.3) = 8333, giving 833.3. The
// first label must also equal the entry's own text.
void TestGraphLogic::rangeCaptionsAreTheRoundedSixths()
{
    QStringList entries;
    for (const RangeEntry& entry : rangeTable()) {
        entries << QString::fromUtf16(entry.text);
        QCOMPARE(QString::fromUtf16(entry.text), QString::fromUtf16(entry.labels[0]));
        for (int k = 6; k >= 1; --k) {
            const double tenths = std::round(entry.fullScale * k / 6.0 * 10.0);
            QString expected = QString::number(tenths / 10.0, 'f', 1);
            if (expected.endsWith(QLatin1String(".0")))
                expected.chop(2);
            QCOMPARE(QString::fromUtf16(entry.labels[std::size_t(6 - k)]), expected);
        }
    }
    // Twelve entries, largest first.
    QCOMPARE(entries, (QStringList{"6000000", "600000", "60000", "6000", "3000", "1000", "600",
                                   "300", "100", "60", "30", "10"}));
}

// The rows expect true only when both contents have a view with the same base, the new length is
// longer, and the full scale and shown channels match. Each false row breaks at least one of
// these.
void TestGraphLogic::onlyALongerViewOfTheSameDrawingIsExtended_data()
{
    QTest::addColumn<PlotContent>("shown");
    QTest::addColumn<PlotContent>("wanted");
    QTest::addColumn<bool>("extends");
    const std::array<bool, 4> all{true, true, true, true};
    const PlotContent page{GraphView{210, 40}, 6000, all};
    // Copies page and overrides its view, full scale and channels, defaulting to page's scale and
    // all channels shown.
    const auto with = [&page](std::optional<GraphView> view, double fullScale = 6000,
                              std::array<bool, 4> shown = {true, true, true, true}) {
        PlotContent content = page;
        content.view = view;
        content.fullScale = fullScale;
        content.channelShown = shown;
        return content;
    };
    QTest::newRow("one more sample") << page << with(GraphView{210, 41}) << true;
    QTest::newRow("several more samples") << page << with(GraphView{210, 60}) << true;
    QTest::newRow("the same view") << page << page << false;
    QTest::newRow("a shorter view") << page << with(GraphView{210, 39}) << false;
    QTest::newRow("page turned") << page << with(GraphView{420, 41}) << false;
    QTest::newRow("scrolled one step") << page << with(GraphView{231, 41}) << false;
    QTest::newRow("empty new page") << page << with(std::nullopt) << false;
    // An empty shown page is never extended, even by a drawable view.
    QTest::newRow("from an empty page") << with(std::nullopt) << with(GraphView{420, 2}) << false;
    QTest::newRow("another range") << page << with(GraphView{210, 41}, 1000) << false;
    QTest::newRow("a channel hidden")
        << page << with(GraphView{210, 41}, 6000, {true, false, true, true}) << false;
}

void TestGraphLogic::onlyALongerViewOfTheSameDrawingIsExtended()
{
    QFETCH(PlotContent, shown);
    QFETCH(PlotContent, wanted);
    QFETCH(bool, extends);
    QCOMPARE(extendsDrawing(shown, wanted), extends);
}

QTEST_APPLESS_MAIN(TestGraphLogic)
#include "tst_graphlogic.moc"

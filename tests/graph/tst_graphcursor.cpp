/*
 * Drives the graph's cursor through scripted pointer and key steps, and checks how pixels map to
 * samples, how far the scroll position turns, the sample readout and the statistics table. A
 * GraphView is a base offset and a length, and it shows the 1-based samples base+1 to base+length,
 * so the view {819, 181} starts at sample 820. Each data function fills a table of rows that its
 * test slot reads through QFETCH. The cursor rows build a fresh GraphCursor and replay their steps
 * in order, so each step starts from the state the step before it left.
 */
#include "graphcursor.h"
#include "graphfixture.h"
#include "graphreadout.h"
#include "stretchstatistics.h"
#include "stretchtable.h"

#include <QtTest>

using namespace graph;

// Registers the value types that the data tables carry, so that QTest can store them as column
// values.
Q_DECLARE_METATYPE(GraphView)
Q_DECLARE_METATYPE(lang::Edition)

namespace {

// A step of a scripted use of the cursor: the pointer at x (press, move,
// release, leave) or a key, with Shift or without.
struct Step
{
    // Shift variants go through the same arrowKey call as the plain arrows with the Shift flag
    // set, and escape maps to clear().
    enum Kind { press, move, release, leave, left, right, shiftLeft, shiftRight, escape } kind;
    // Only the pointer kinds read x; key steps leave it at 0.
    double x = 0;
};

} // namespace

// A list of steps needs its own registration before it can be a column type.
Q_DECLARE_METATYPE(QList<Step>)

class TestGraphCursor : public QObject
{
    Q_OBJECT
private slots:
    void pixelToSample_data();
    void pixelToSample();
    void positionShowingTurnsJustEnough_data();
    void positionShowingTurnsJustEnough();
    void cursorAndStretch_data();
    void cursorAndStretch();
    void anEmptiedStoreDropsCursorAndStretch();
    void readoutInTheUsersFormat_data();
    void readoutInTheUsersFormat();
    void stretchTableShowsTheShownChannels();
};

// Rows cover both edges of a view, the rounding between neighbouring samples, and x outside the
// drawn samples. Such x clamps to the view's first or last sample: 600 in the held view gives 1000
// = 819 + 181, and -20 gives 1.
void TestGraphCursor::pixelToSample_data()
{
    QTest::addColumn<GraphView>("view");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("sample");
    const GraphView firstScreen{0, 210};
    const GraphView held{819, 181};
    const GraphView few{0, 5};
    QTest::newRow("left edge of the first screen: sample 1") << firstScreen << 0.0 << 1;
    QTest::newRow("x 4 is nearer sample 1 than 2") << firstScreen << 4.0 << 1;
    QTest::newRow("x 5 is nearer sample 2") << firstScreen << 5.0 << 2;
    QTest::newRow("right edge of a full screen: sample 210") << firstScreen << 631.0 << 210;
    QTest::newRow("held view: left edge is its first sample") << held << 0.0 << 820;
    QTest::newRow("held view: x 300 is sample 919") << held << 300.0 << 919;
    QTest::newRow("held view: past its last sample") << held << 600.0 << 1000;
    QTest::newRow("five samples: right of them is the fifth") << few << 400.0 << 5;
    QTest::newRow("left of the area") << few << -20.0 << 1;
}

void TestGraphCursor::pixelToSample()
{
    QFETCH(GraphView, view);
    QFETCH(double, x);
    QFETCH(int, sample);
    QCOMPARE(sampleAtX(view, x), sample);
    // And back: the sample's own column gives the sample.
    QCOMPARE(sampleAtX(view, xOfSample(view, sample)), sample);
    // Every expected sample must lie in its view, so the clamped results are checked against
    // viewShows too.
    QVERIFY(viewShows(view, sample));
}

// Scroll positions step 21 samples, and a held view at position p starts at base (p - 1) * 21, so
// 40 shows 820 to 1000. A sample outside the view picks the nearest position that shows it: 1000
// seen from position 1 gives 39 (799 to 1000), since 38 ends at 987.
void TestGraphCursor::positionShowingTurnsJustEnough_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");
    QTest::newRow("in view: stays") << 900 << 41 << 1000 << 41;
    QTest::newRow("one left of the newest page") << 840 << 41 << 1000 << 40;
    QTest::newRow("one left of a held view") << 819 << 40 << 1000 << 39;
    QTest::newRow("one right of a held view") << 211 << 1 << 1000 << 2;
    QTest::newRow("far right of a held view") << 1000 << 1 << 1000 << 39;
    QTest::newRow("sample 1") << 1 << 20 << 1000 << 1;
    QTest::newRow("first screen has one position") << 150 << 1 << 200 << 1;
    // At count 421 the newest page holds one sample and is not drawn. The nearest drawn position
    // from 1 is therefore 12, which shows 232 to 421, because 11 ends at 420.
    QTest::newRow("the newest of an empty new page") << 421 << 1 << 421 << 12;
}

void TestGraphCursor::positionShowingTurnsJustEnough()
{
    QFETCH(int, sample);
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(int, expected);
    const int turned = positionShowing(sample, position, count);
    QCOMPARE(turned, expected);
    // The turned position is checked as a browsing view, so the sample must be visible there and
    // not merely in range.
    const std::optional<GraphView> view = chooseView(count, true, turned);
    QVERIFY(view);
    QVERIFY(viewShows(*view, sample));
}

// Rows start from the newest page of 1000 samples unless the first sample's edge is needed. Each
// row's expected cursor and stretch are the state after its last step.
void TestGraphCursor::cursorAndStretch_data()
{
    QTest::addColumn<GraphView>("view");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<int>("cursor"); // 0: hidden
    QTest::addColumn<int>("first");  // 0: nothing chosen
    QTest::addColumn<int>("last");

    const GraphView newest{840, 160}; // 1000 samples, following
    const GraphView firstScreen{0, 50};
    QTest::newRow("pointing") << newest << 1000 << QList<Step>{{Step::move, 30}} << 850 << 0 << 0;
    QTest::newRow("leaving hides a pointed cursor")
        << newest << 1000 << QList<Step>{{Step::move, 30}, {Step::leave}} << 0 << 0 << 0;
    // With no cursor yet, the first arrow places it on the view's last sample instead of moving
    // it, which is why two Rights also end at 1000.
    QTest::newRow("first arrow: the view's last sample")
        << newest << 1000 << QList<Step>{{Step::left}} << 1000 << 0 << 0;
    QTest::newRow("second arrow moves one sample")
        << newest << 1000 << QList<Step>{{Step::left}, {Step::left}} << 999 << 0 << 0;
    QTest::newRow("Right at the last sample stays")
        << newest << 1000 << QList<Step>{{Step::right}, {Step::right}} << 1000 << 0 << 0;
    QTest::newRow("Left at the first sample stays")
        << firstScreen << 50 << QList<Step>{{Step::move, 3}, {Step::left}} << 1 << 0 << 0;
    QTest::newRow("a key keeps a cursor the pointer placed")
        << newest << 1000 << QList<Step>{{Step::move, 30}, {Step::right}, {Step::leave}} << 851 << 0
        << 0;
    // The pointer at x 0 places the cursor on 841, the view's first sample, and Left still moves
    // it to 840, outside the view.
    QTest::newRow("Left leaves the view at its first sample")
        << newest << 1000 << QList<Step>{{Step::move, 0}, {Step::left}} << 840 << 0 << 0;
    // A drag leaves the cursor where the pointer is released and keeps the stretch ordered first
    // to last. Dragging either way between x 30 and x 90 therefore chooses 850 to 870.
    QTest::newRow("drag to the right")
        << newest << 1000 << QList<Step>{{Step::press, 30}, {Step::move, 60}, {Step::release, 90}}
        << 870 << 850 << 870;
    QTest::newRow("drag to the left")
        << newest << 1000 << QList<Step>{{Step::press, 90}, {Step::move, 60}, {Step::release, 30}}
        << 850 << 850 << 870;
    QTest::newRow("the stretch stays when the pointer moves on and leaves")
        << newest << 1000
        << QList<Step>{{Step::press, 30}, {Step::release, 90}, {Step::move, 300}, {Step::leave}}
        << 0 << 850 << 870;
    // A press and release at nearly the same x act as a click: the stretch is dropped and the
    // cursor lands on the clicked sample.
    QTest::newRow("a click lets go of the stretch") << newest << 1000
                                                    << QList<Step>{{Step::press, 30},
                                                                   {Step::release, 90},
                                                                   {Step::press, 300},
                                                                   {Step::release, 301}}
                                                    << 940 << 0 << 0;
    // Shift+arrow from a cursor that is not at a stretch end anchors a new stretch at the cursor
    // and extends it to where the cursor moves. From 1000, the cursor at 999 gives 999 to 1000,
    // then at 998 gives 998 to 1000.
    QTest::newRow("Shift+Left chooses from the cursor")
        << newest << 1000 << QList<Step>{{Step::left}, {Step::shiftLeft}, {Step::shiftLeft}} << 998
        << 998 << 1000;
    QTest::newRow("Shift+Right back shrinks the stretch")
        << newest << 1000
        << QList<Step>{{Step::left}, {Step::shiftLeft}, {Step::shiftLeft}, {Step::shiftRight}}
        << 999 << 999 << 1000;
    // A stretch that shrinks back to the single anchored sample counts as nothing chosen.
    QTest::newRow("back to where it began: nothing chosen")
        << newest << 1000 << QList<Step>{{Step::left}, {Step::shiftLeft}, {Step::shiftRight}}
        << 1000 << 0 << 0;
    // The pointer on the stretch's right end (x 90 is 870) lets Shift+Right grow that end to 871
    // while 850 stays.
    QTest::newRow("Shift+Right grows a dragged stretch at its right end")
        << newest << 1000
        << QList<Step>{{Step::press, 90}, {Step::release, 30}, {Step::move, 90}, {Step::shiftRight}}
        << 871 << 850 << 871;
    QTest::newRow("Shift+Left from its left end grows it leftwards")
        << newest << 1000
        << QList<Step>{{Step::press, 30}, {Step::release, 90}, {Step::move, 30}, {Step::shiftLeft}}
        << 849 << 849 << 870;
    // From 860, inside 850 to 870, Shift+Right drops the old stretch and anchors a new one, 860 to
    // 861.
    QTest::newRow("Shift+arrow from inside starts anew")
        << newest << 1000
        << QList<Step>{{Step::press, 30}, {Step::release, 90}, {Step::move, 60}, {Step::shiftRight}}
        << 861 << 860 << 861;
    // The cursor cannot pass the last sample, so the stretch would be a single sample and none is
    // made.
    QTest::newRow("Shift+Right at the last sample chooses nothing")
        << newest << 1000 << QList<Step>{{Step::right}, {Step::shiftRight}} << 1000 << 0 << 0;
    QTest::newRow("Escape hides the cursor and lets go")
        << newest << 1000 << QList<Step>{{Step::left}, {Step::shiftLeft}, {Step::escape}} << 0 << 0
        << 0;
}

// Replays the row's steps on a fresh cursor. Every arrow step must report that it was handled.
void TestGraphCursor::cursorAndStretch()
{
    QFETCH(GraphView, view);
    QFETCH(int, count);
    QFETCH(QList<Step>, steps);
    QFETCH(int, cursor);
    QFETCH(int, first);
    QFETCH(int, last);
    GraphCursor c;
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::press:
            c.pointerPressed(view, step.x);
            break;
        case Step::move:
            c.pointerMoved(view, step.x);
            break;
        case Step::release:
            c.pointerReleased(view, step.x);
            break;
        case Step::leave:
            c.pointerLeft();
            break;
        case Step::left:
        case Step::shiftLeft:
            QVERIFY(c.arrowKey(Qt::Key_Left, step.kind == Step::shiftLeft, view, count));
            break;
        case Step::right:
        case Step::shiftRight:
            QVERIFY(c.arrowKey(Qt::Key_Right, step.kind == Step::shiftRight, view, count));
            break;
        case Step::escape:
            c.clear();
            break;
        }
    }
    // value_or(0) maps a hidden cursor and an empty stretch to 0, which no 1-based sample can be.
    QCOMPARE(c.cursor().value_or(0), cursor);
    QCOMPARE(c.selection().value_or(SampleStretch{}).first, first);
    QCOMPARE(c.selection().value_or(SampleStretch{}).last, last);
    // Keys other than Left and Right go unhandled, whatever state the steps left.
    QVERIFY(!c.arrowKey(Qt::Key_Up, false, view, count));
}

// A nonzero count in samplesCounted keeps the cursor and stretch the pointer set, and a count of 0
// drops both.
void TestGraphCursor::anEmptiedStoreDropsCursorAndStretch()
{
    GraphCursor c;
    const GraphView view{0, 100};
    c.pointerPressed(view, 30);
    c.pointerReleased(view, 90);
    c.samplesCounted(100);
    QCOMPARE(c.cursor(), std::optional<int>(30));
    QVERIFY(c.selection());
    c.samplesCounted(0);
    QVERIFY(!c.cursor());
    QVERIFY(!c.selection());
}

// The separator column picks the decimal mark and the edition picks the words. The lines use plain
// unit text such as C and m2, while the spoken sentence uses °C and m².
void TestGraphCursor::readoutInTheUsersFormat_data()
{
    QTest::addColumn<lang::Edition>("edition");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("English, period")
        << lang::Edition::English << QChar('.')
        << QStringList{"Sample 2", "12/24/2010 t2", "6.5 m/s", "21.5 C", "3.25 CMM", "0.12 m2"}
        << "Sample 2, 12/24/2010 t2: Velocity 6.5 m/s, Temperature 21.5 °C, Flow 3.25 CMM, "
           "Area 0.12 m².";
    QTest::newRow("German, comma")
        << lang::Edition::German << QChar(',')
        << QStringList{"Messwert 2", "12/24/2010 t2", "6,5 m/s", "21,5 C", "3,25 CMM", "0,12 m2"}
        << "Messwert 2, 12/24/2010 t2: Geschwindigkeit 6,5 m/s, Temperatur 21,5 °C, "
           "Volumenstrom 3,25 CMM, Strömungsquerschnitt 0,12 m².";
    QTest::newRow("Turkish, comma")
        << lang::Edition::Turkish << QChar(',')
        << QStringList{"Örnek 2", "12/24/2010 t2", "6,5 m/s", "21,5 C", "3,25 CMM", "0,12 m2"}
        << "Örnek 2, 12/24/2010 t2: Hız 6,5 m/s, Sıcaklık 21,5 °C, Akış 3,25 CMM, Alan 0,12 m².";
}

void TestGraphCursor::readoutInTheUsersFormat()
{
    QFETCH(lang::Edition, edition);
    QFETCH(QChar, separator);
    QFETCH(QStringList, lines);
    QFETCH(QString, sentence);
    FixedClock clock;
    model::SampleStore store(clock);
    // Only sample 2 gets distinct values, so a readout taken from a neighbouring sample would show
    // 1s.
    fillStore(store, clock, 3, [](int k) {
        return k == 2 ? std::array<float, 4>{6.5f, 21.5f, 3.25f, 0.12f}
                      : std::array<float, 4>{1, 1, 1, 1};
    });
    const Readout readout = readoutOf(store, 2, separator, edition);
    QStringList shown{readout.sample, readout.moment};
    for (const QString& value : readout.values)
        shown << value;
    QCOMPARE(shown, lines);
    QCOMPARE(readoutSentence(store, 2, separator, edition), sentence);
}

// The panel's columns follow the shown channels; counts, duration and gaps
// stand once for all of them; an untimed stretch shows no duration.
void TestGraphCursor::stretchTableShowsTheShownChannels()
{
    // Every channel gets the same statistics, so the checks concern which columns appear and how
    // the values are formatted.
    model::StretchStatistics statistics;
    statistics.first = 11;
    statistics.last = 40;
    for (model::ChannelStatistics& c : statistics.channel)
        c = {30, 1.5, 4.25, 2.123456789, 0.5};
    statistics.timed = true;
    statistics.durationSeconds = 95;
    statistics.gaps = 1;
    statistics.secondsNotCovered = 60;

    // The mask {false, true, false, true} keeps the second and fourth channels, temperature and
    // area, in that order.
    const StretchTable table =
        stretchTable(statistics, {false, true, false, true}, QChar(','), lang::Edition::German);
    QCOMPARE(table.channels, (std::vector<model::Channel>{model::temperature, model::area}));
    QCOMPARE(table.captions, (QStringList{"C", "m2"}));
    QCOMPARE(table.spokenCaptions, (QStringList{"Temperatur °C", "Strömungsquerschnitt m²"}));
    QStringList names;
    QList<QStringList> cells;
    for (const StretchTable::Row& row : table.rows) {
        names << row.name;
        cells << row.cells;
    }
    // The count and timing rows carry one cell for all channels, while each statistic row carries
    // one cell per shown channel.
    QCOMPARE(names, (QStringList{"Anzahl", "Dauer (s)", "Minimum", "Maximum", "Mittelwert",
                                 "Standardabweichung", "Sekunden ohne Messwerte"}));
    // The mean 2.123456789 prints as 2,12346: six significant digits with the German comma.
    QCOMPARE(cells, (QList<QStringList>{{"30 (11 bis 40)"},
                                        {"95"},
                                        {"1,5", "1,5"},
                                        {"4,25", "4,25"},
                                        {"2,12346", "2,12346"},
                                        {"0,5", "0,5"},
                                        {"60"}}));

    // With neither timing nor gaps the table loses one row, leaving six. The duration row stays at
    // index 1 with a dash in its single cell.
    statistics.timed = false;
    statistics.gaps = 0;
    const StretchTable untimed =
        stretchTable(statistics, {true, true, true, true}, QChar('.'), lang::Edition::English);
    QCOMPARE(untimed.rows.size(), std::size_t(6));
    QCOMPARE(untimed.rows[1].cells, QStringList{"–"});
}

QTEST_MAIN(TestGraphCursor)
#include "tst_graphcursor.moc"

#include "frmgraphshow.h"
#include "graphfixture.h"
#include "graphreadout.h"
#include "graphrig.h"
#include "paintrecorder.h"
#include "plotarea.h"
#include "texts.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QBackingStore>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace graph;

Q_DECLARE_METATYPE(lang::Edition)
Q_DECLARE_METATYPE(graph::SampleStretch)

namespace {

const QRgb red = qRgb(255, 0, 0);

std::array<float, 4> wave(int k)
{
    const double t = k / 25.0;
    return {float(3000 + 2500 * std::sin(t)), float(1500 + 1000 * std::cos(t * 0.7)),
            float(4500 + 800 * std::sin(t * 1.9)), float(2000 + 50 * (k % 40))};
}

// Velocity k at sample k: a stretch's figures are known by heart.
std::array<float, 4> ramp(int k)
{
    return {float(k), 20.0f, float(2 * k), 0.5f};
}

// The panel's rows as "name: cell | cell ...".
QStringList panelRows(QTableWidget* table)
{
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            if (table->columnSpan(r, 0) == 1 || c == 0)
                cells << table->item(r, c)->text();
        rows << table->verticalHeaderItem(r)->text() + ": " + cells.join(" | ");
    }
    return rows;
}

const QRgb cursorColour = qRgb(160, 0, 160);

void pointAt(QWidget* picture, int x)
{
    QTest::mouseMove(picture, QPoint(x, 100));
}

// What the timer does when it next expires, now: the test keeps its own time.
void expire(QTimer* timer)
{
    QTimerEvent expiry(timer->timerId());
    QCoreApplication::sendEvent(timer, &expiry);
}

void chooseRange(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    QVERIFY(index >= 0);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QRect item = list->visualRect(list->model()->index(index, 0));
    list->scrollTo(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(index, 0)).center());
    Q_UNUSED(item);
}

} // namespace

class TestFrmGraphShow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startsWithTheDesignState();
    void firstSampleSetsStartTimeOnly();
    void scrollBarFollowsTheCount_data();
    void scrollBarFollowsTheCount();
    void stepLeftBrowsesAndNextSampleKeepsPosition();
    void releasingTheThumbAtTheEndResumesFollowing();
    void choosingARangeSetsLabelsAndRedraws();
    void typedRangeIsTakenOrRefused_data();
    void typedRangeIsTakenOrRefused();
    void leavingTheRangeFieldPutsBackTheRangeInForce();
    void arrowKeysStepFromTheRangeInForce_data();
    void arrowKeysStepFromTheRangeInForce();
    void plotAreaPagesByKeys_data();
    void plotAreaPagesByKeys();
    void pointerReadsOutAndDragChoosesAStretch();
    void keysMoveTheCursorAndChooseAStretch();
    void dragHeldAtAnEdgeTurnsTheView_data();
    void dragHeldAtAnEdgeTurnsTheView();
    void printedPageShowsNoCursorNorStretch();
    void readoutIsAnnouncedAtMostOnceASecond();
    void readoutBoxPadsItsTextEvenly_data();
    void readoutBoxPadsItsTextEvenly();
    void printFailureRestoresAndReports_data();
    void printFailureRestoresAndReports();
    void printSendsTheWholeWindow();
    void followingRepaintsOnlyTheNewSegment();
    void heldFullScreenRepaintsOnlyTheCount();
    void plotImageHasTheScreensFormatAndRatio();
    void renderWindows();
};

void TestFrmGraphShow::initTestCase()
{
    // A blinking text cursor repaints on its own; the repaint checks count
    // only what a new sample changes.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void TestFrmGraphShow::startsWithTheDesignState()
{
    GraphRig rig;
    QCOMPARE(rig.window.objectName(), QString("frmgraphshow"));
    QCOMPARE(rig.window.size(), QSize(722, 479));
    auto* combo = rig.child<QComboBox>("Combo1");
    QVERIFY(combo->isEditable());
    QCOMPARE(combo->count(), 12);
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->currentText(), QString("6000"));
    QCOMPARE(rig.child<QLineEdit>("starttimetext")->text(), QString("0"));
    QCOMPARE(rig.child<QLineEdit>("NumberofAlltext")->text(), QString("0"));
    QVERIFY(rig.child<QLineEdit>("NumberofAlltext")->isReadOnly());
    QCOMPARE(rig.valueLabels(), (QStringList{"6000", "5000", "4000", "3000", "2000", "1000", "0"}));
    QCOMPARE(rig.labelTexts("LabelB", 5), QStringList(5, "00:00:00"));
    auto* picture = rig.child<QWidget>("Picture1");
    QCOMPARE(picture->geometry(), QRect(64, 64, 632, 356));
    QCOMPARE(picture->cursor().shape(), Qt::CrossCursor);
    auto* scroll = rig.child<QScrollBar>("HScroll1");
    QCOMPARE(scroll->minimum(), 1);
    QCOMPARE(scroll->maximum(), 1);
    QCOMPARE(scroll->value(), 1);
    QVERIFY(!scroll->hasTracking());
}

void TestFrmGraphShow::firstSampleSetsStartTimeOnly()
{
    GraphRig rig;
    rig.clock.date = "3/7/2011";
    rig.feed(1);
    // The store stamped sample 1 with "t1": the start time is that sample's,
    // however far the clock has moved on since.
    rig.clock.time = "09:15:02";
    rig.window.graphnewdata();
    QCOMPARE(rig.child<QLineEdit>("starttimetext")->text(), QString("3/7/2011 t1"));
    QCOMPARE(rig.child<QLineEdit>("NumberofAlltext")->text(), QString("1"));
    QCOMPARE(rig.labelTexts("LabelB", 5), QStringList(5, "00:00:00"));
    rig.clock.date = "3/8/2011";
    rig.feed(60);
    QCOMPARE(rig.child<QLineEdit>("starttimetext")->text(), QString("3/7/2011 t1"));
    QCOMPARE(rig.labelTexts("LabelB", 5), (QStringList{"t1", "t52", " ", " ", " "}));
}

void TestFrmGraphShow::scrollBarFollowsTheCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QStringList>("timeLabels");
    QTest::addColumn<bool>("traces");
    QTest::newRow("150: fixed at 1")
        << 150 << 1 << QStringList{"t1", "t52", "t105", " ", " "} << true;
    QTest::newRow("211: empty new page keeps the old labels")
        << 211 << 11 << QStringList{"t1", "t52", "t105", "t157", "t210"} << false;
    QTest::newRow("1000: newest page")
        << 1000 << 41 << QStringList{"t841", "t892", "t945", "t997", " "} << true;
}

void TestFrmGraphShow::scrollBarFollowsTheCount()
{
    QFETCH(int, count);
    QFETCH(int, maximum);
    QFETCH(QStringList, timeLabels);
    QFETCH(bool, traces);
    GraphRig rig;
    rig.feed(count);
    auto* scroll = rig.child<QScrollBar>("HScroll1");
    QCOMPARE(scroll->minimum(), 1);
    QCOMPARE(scroll->maximum(), maximum);
    QCOMPARE(scroll->value(), maximum);
    QVERIFY(!rig.settings.browsing);
    QCOMPARE(rig.child<QLineEdit>("NumberofAlltext")->text(), QString::number(count));
    QCOMPARE(rig.labelTexts("LabelB", 5), timeLabels);
    QCOMPARE(countPixels(rig.window.plotImage(), red) > 0, traces);
}

void TestFrmGraphShow::stepLeftBrowsesAndNextSampleKeepsPosition()
{
    GraphRig rig;
    rig.feed(1000, wave);
    auto* scroll = rig.child<QScrollBar>("HScroll1");
    scroll->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(scroll->value(), 40);
    QVERIFY(rig.settings.browsing);
    QCOMPARE(rig.labelTexts("LabelB", 5), (QStringList{"t820", "t871", "t924", "t976", " "}));
    const int lastColumn = 3 * 182;
    QCOMPARE(countPixels(rig.window.plotImage(), red, -1, lastColumn), 0);

    rig.feed(1001, wave);
    QCOMPARE(scroll->value(), 40);
    QCOMPARE(scroll->maximum(), 41);
    QVERIFY(rig.settings.browsing);
    QVERIFY(countPixels(rig.window.plotImage(), red, -1, lastColumn) > 0);

    // Hiding a channel while browsing redraws the held view without it.
    rig.settings.channelShown[model::velocity] = false;
    rig.window.frmrefresh();
    QCOMPARE(countPixels(rig.window.plotImage(), red), 0);
    QCOMPARE(scroll->value(), 40);
}

void TestFrmGraphShow::releasingTheThumbAtTheEndResumesFollowing()
{
    GraphRig rig;
    rig.feed(1000);
    auto* scroll = rig.child<QScrollBar>("HScroll1");
    scroll->triggerAction(QAbstractSlider::SliderSingleStepSub);
    scroll->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(scroll->value(), 39);

    scroll->setSliderDown(true);
    scroll->setSliderPosition(20);
    scroll->setSliderPosition(41);
    QCOMPARE(scroll->value(), 39); // nothing happens while the thumb is held
    QVERIFY(rig.settings.browsing);
    scroll->setSliderDown(false);
    QCOMPARE(scroll->value(), 41);
    QVERIFY(!rig.settings.browsing);
    QCOMPARE(rig.labelTexts("LabelB", 5).first(), QString("t841"));
    rig.feed(1050);
    QCOMPARE(scroll->value(), 51);
}

void TestFrmGraphShow::choosingARangeSetsLabelsAndRedraws()
{
    GraphRig rig;
    // velocity 500 at full scale 1000 lies on grid row 177, at 6000000 near the bottom.
    rig.feed(50, [](int) { return std::array<float, 4>{500, 0, 0, 0}; });
    auto* combo = rig.child<QComboBox>("Combo1");

    chooseRange(combo, "10");
    QCOMPARE(rig.settings.fullScale, 10.0);
    QCOMPARE(rig.valueLabels(), (QStringList{"10", "8.3", "6.7", "5", "3.3", "1.7", "0"}));

    chooseRange(combo, "6000000");
    chooseRange(combo, "1000");
    QCOMPARE(rig.settings.fullScale, 1000.0);
    QCOMPARE(rig.valueLabels(),
             (QStringList{"1000", "833.3", "666.7", "500", "333.3", "166.7", "0"}));
    QVERIFY(countPixels(rig.window.plotImage(), red, 177) > 50);

    // The entry in force chosen again still redraws.
    rig.settings.channelShown[model::velocity] = false;
    chooseRange(combo, "1000");
    QCOMPARE(countPixels(rig.window.plotImage(), red), 0);
}

void TestFrmGraphShow::typedRangeIsTakenOrRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("fullScale"); // after Return
    QTest::addColumn<QString>("topLabel");
    QTest::addColumn<bool>("refused");
    QTest::newRow("an entry") << "10" << 10.0 << "10" << false;
    QTest::newRow("an entry with blanks") << " 1000 " << 1000.0 << "1000" << false;
    QTest::newRow("the range in force") << "6000" << 6000.0 << "6000" << false;
    QTest::newRow("no entry") << "20" << 6000.0 << "6000" << true;
    QTest::newRow("a number written otherwise") << "6000.0" << 6000.0 << "6000" << true;
    QTest::newRow("not a number") << "abc" << 6000.0 << "6000" << true;
    QTest::newRow("empty") << "" << 6000.0 << "6000" << true;
}

// A typed range is taken with Return when it names an entry; otherwise the
// range in force comes back into the field and the user is told.
void TestFrmGraphShow::typedRangeIsTakenOrRefused()
{
    QFETCH(QString, typed);
    QFETCH(double, fullScale);
    QFETCH(QString, topLabel);
    QFETCH(bool, refused);

    GraphRig rig;
    rig.feed(50);
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    auto* combo = rig.child<QComboBox>("Combo1");
    const auto type = [combo](const QString& text) {
        combo->lineEdit()->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(combo->lineEdit(), text);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    };
    // A refusal before does not stay with what follows.
    type(QStringLiteral("7"));
    QVERIFY2(combo->accessibleDescription().contains(QLatin1Char('7')),
             qPrintable(combo->accessibleDescription()));
    type(typed);
    QCOMPARE(rig.settings.fullScale, fullScale);
    QCOMPARE(rig.valueLabels().first(), topLabel);
    QCOMPARE(combo->currentText(), topLabel);
    QCOMPARE(combo->count(), 12);
    // Told what the value is, or why the text was refused.
    QCOMPARE(combo->accessibleDescription() != lang::text(lang::TXT_ACC_RANGE), refused);
    if (refused) {
        QVERIFY(combo->accessibleDescription().contains(typed.trimmed()));
        QVERIFY(combo->accessibleDescription().contains("6000000"));
    }
    QCOMPARE(rig.window.plotImage(), rig.fullDrawing(graph::GraphView{0, 50}));
}

// Leaving the field is no choice: the field shows the range in force again.
void TestFrmGraphShow::leavingTheRangeFieldPutsBackTheRangeInForce()
{
    GraphRig rig;
    rig.feed(50);
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    auto* combo = rig.child<QComboBox>("Combo1");
    const QImage before = rig.window.plotImage();
    for (const char* typed : {"500", "10"}) {
        combo->lineEdit()->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), typed);
        rig.child<QLineEdit>("starttimetext")->setFocus();
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->currentText(), QString("6000"));
        QCOMPARE(rig.settings.fullScale, 6000.0);
        QCOMPARE(rig.valueLabels().first(), QString("6000"));
    }
    QCOMPARE(rig.window.plotImage(), before);
}

void TestFrmGraphShow::arrowKeysStepFromTheRangeInForce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("fullScale");
    QTest::newRow("Down") << int(Qt::Key_Down) << 3000.0;
    QTest::newRow("Up") << int(Qt::Key_Up) << 60000.0;
}

// At start no entry is chosen, yet the first arrow key steps from the range
// in force (6000) to its neighbour, not to the top of the list.
void TestFrmGraphShow::arrowKeysStepFromTheRangeInForce()
{
    QFETCH(int, key);
    QFETCH(double, fullScale);
    GraphRig rig;
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    auto* combo = rig.child<QComboBox>("Combo1");
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key(key));
    QCOMPARE(rig.settings.fullScale, fullScale);
    QCOMPARE(rig.valueLabels().first(), combo->currentText());
}

void TestFrmGraphShow::plotAreaPagesByKeys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("position"); // of 41 at 1000 samples
    QTest::addColumn<bool>("browsing");
    QTest::newRow("Left shows the cursor and keeps the view")
        << QList<int>{Qt::Key_Left} << 41 << false;
    QTest::newRow("Left past the page's first sample turns the view a step")
        << QList<int>(162, Qt::Key_Left) << 40 << true;
    QTest::newRow("PageUp") << QList<int>{Qt::Key_PageUp} << 31 << true;
    QTest::newRow("Home") << QList<int>{Qt::Key_Home} << 1 << true;
    QTest::newRow("Home, PageDown") << QList<int>{Qt::Key_Home, Qt::Key_PageDown} << 11 << true;
    QTest::newRow("Home, End") << QList<int>{Qt::Key_Home, Qt::Key_End} << 41 << false;
    QTest::newRow("Right at the end") << QList<int>{Qt::Key_Right} << 41 << false;
    QTest::newRow("PageUp past the start")
        << QList<int>{Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp,
                      Qt::Key_PageUp}
        << 1 << true;
}

// The plot area takes the focus by Tab and moves the view as the scroll bar
// does; the arrows move the cursor and turn the view only when it leaves it.
void TestFrmGraphShow::plotAreaPagesByKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, position);
    QFETCH(bool, browsing);
    GraphRig rig;
    rig.feed(1000);
    auto* picture = rig.child<QWidget>("Picture1");
    QVERIFY(picture->focusPolicy() & Qt::TabFocus);
    for (const int key : keys)
        QTest::keyClick(picture, Qt::Key(key));
    QCOMPARE(rig.child<QScrollBar>("HScroll1")->value(), position);
    QCOMPARE(rig.settings.browsing, browsing);
    const auto view = graph::chooseView(1000, browsing, position);
    QCOMPARE(rig.window.plotImage(), rig.fullDrawing(view));
}

// Pointing shows the sample's read-out, to the eye and to assistive
// technology; a drag chooses a stretch whose figures the panel shows and
// Ctrl+C copies.
void TestFrmGraphShow::pointerReadsOutAndDragChoosesAStretch()
{
    // The English texts, in every edition's build.
    GraphRig rig(lang::Edition::English);
    rig.window.setDecimalSeparator(QChar(','));
    rig.feed(100, ramp);
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    auto* picture = rig.child<QWidget>("Picture1");
    auto* panel = rig.child<QWidget>("StretchPanel");
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(picture);
    const QString overview = chart->text(QAccessible::Description);

    pointAt(picture, 30);
    QCOMPARE(rig.window.cursor().cursor(), std::optional<int>(10));
    QCOMPARE(chart->text(QAccessible::Description),
             graph::readoutSentence(rig.store, 10, QChar(','), lang::Edition::English));
    QVERIFY(chart->text(QAccessible::Description).contains("10 m/s"));
    QVERIFY(!panel->isVisible());

    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(30, 100));
    QTest::mouseMove(picture, QPoint(60, 100));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(90, 100));
    QVERIFY(picture->hasFocus());
    QVERIFY(panel->isVisible());
    // Samples 10 .. 30: velocity 10 .. 30, mean 20, deviation sqrt(38.5);
    // flow twice that. The sample texts are no moments: no duration.
    auto* table = rig.child<QTableWidget>("StretchTable");
    QCOMPARE(
        panelRows(table),
        (QStringList{"Samples: 21 (10 to 30)", "Duration (s): –", "Minimum: 10 | 20 | 20 | 0,5",
                     "Maximum: 30 | 20 | 60 | 0,5", "Mean: 20 | 20 | 40 | 0,5",
                     "Standard deviation: 6,20484 | 0 | 12,4097 | 0"}));
    // The panel stays inside the plot, in the upper corner away from the stretch.
    const QRect plot = picture->geometry();
    QVERIFY(plot.contains(panel->geometry()));
    QVERIFY(panel->geometry().left() > plot.left() + 90);

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(picture, Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QGuiApplication::clipboard()->text().split('\n');
    QCOMPARE(copied.size(), 8); // a header, four channels, two time rows, the last LF
    QVERIFY2(copied.at(1).startsWith("VELOCITY(m/s)\t21\t10\t30\t20\t6,2048"),
             qPrintable(copied.at(1)));

    // Hiding a channel takes its column out of the panel.
    rig.window.showChannel(model::temperature, false);
    QCOMPARE(table->columnCount(), 3);

    QTest::keyClick(picture, Qt::Key_Escape);
    QVERIFY(!rig.window.cursor().cursor());
    QVERIFY(!panel->isVisible());
    QCOMPARE(chart->text(QAccessible::Description).section(',', 0, 0),
             overview.section(',', 0, 0)); // "Samples 1 to 100 of 100"
}

void TestFrmGraphShow::keysMoveTheCursorAndChooseAStretch()
{
    GraphRig rig(lang::Edition::English);
    rig.window.setDecimalSeparator(QChar('.'));
    rig.feed(1000, ramp);
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    auto* picture = rig.child<QWidget>("Picture1");
    picture->setFocus();
    QTest::keyClick(picture, Qt::Key_Left);
    QCOMPARE(rig.window.cursor().cursor(), std::optional<int>(1000));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(picture, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(rig.window.cursor().selection(), (std::optional<graph::SampleStretch>({997, 1000})));
    auto* table = rig.child<QTableWidget>("StretchTable");
    QVERIFY(rig.child<QWidget>("StretchPanel")->isVisible());
    QCOMPARE(table->item(0, 0)->text(), QString("4 (997 to 1000)"));
    QCOMPARE(table->item(4, 0)->text(), QString("998.5"));
    // The panel is reached by Tab right after the plot, and Escape there lets go.
    QTest::keyClick(picture, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), table);
    QTest::keyClick(table, Qt::Key_Escape);
    QVERIFY(!rig.window.cursor().selection());
    QVERIFY(!table->isVisible());
    QCOMPARE(QApplication::focusWidget(), picture);
    // The page keys still page while a cursor is shown.
    QTest::keyClick(picture, Qt::Key_Home);
    QCOMPARE(rig.child<QScrollBar>("HScroll1")->value(), 1);
    QCOMPARE(rig.window.cursor().cursor(), std::optional<int>(997));
    // The first arrow brings the cursor into the view it left.
    QTest::keyClick(picture, Qt::Key_Right);
    QCOMPARE(rig.window.cursor().cursor(), std::optional<int>(210));
    QTest::keyClick(picture, Qt::Key_Right);
    QCOMPARE(rig.window.cursor().cursor(), std::optional<int>(211));
    QCOMPARE(rig.child<QScrollBar>("HScroll1")->value(), 2);
}

void TestFrmGraphShow::dragHeldAtAnEdgeTurnsTheView_data()
{
    QTest::addColumn<bool>("fromStart"); // Home first, else the newest page of 1000
    QTest::addColumn<int>("edgeX");      // where the drag is held, across the plot
    QTest::addColumn<int>("turns");      // of the timer, after the one on reaching the edge
    QTest::addColumn<int>("position");
    QTest::addColumn<graph::SampleStretch>("stretch"); // from sample 100 or 940 (x 300)
    QTest::addColumn<bool>("releaseThere");            // else the pointer comes back inside first
    // Each turn is the step an arrow key makes past the view's edge: 21 samples.
    QTest::newRow("beyond the right edge: more than a screen chosen")
        << true << 700 << 12 << 14 << graph::SampleStretch{100, 483} << true;
    QTest::newRow("on the right edge's last pixel")
        << true << 631 << 0 << 2 << graph::SampleStretch{100, 231} << false;
    QTest::newRow("beyond the left edge of the newest page")
        << false << -20 << 3 << 37 << graph::SampleStretch{757, 940} << true;
    QTest::newRow("on the left edge's first pixel")
        << false << 0 << 1 << 39 << graph::SampleStretch{799, 940} << false;
    QTest::newRow("at the first sample: nothing left to turn to")
        << true << -5 << 2 << 1 << graph::SampleStretch{1, 100} << false;
}

// A drag held at the plot's edge turns the view, step by step, and its end
// goes along to the view's edge; releasing the button or coming back inside
// stops it.
void TestFrmGraphShow::dragHeldAtAnEdgeTurnsTheView()
{
    QFETCH(bool, fromStart);
    QFETCH(int, edgeX);
    QFETCH(int, turns);
    QFETCH(int, position);
    QFETCH(graph::SampleStretch, stretch);
    QFETCH(bool, releaseThere);
    GraphRig rig;
    rig.feed(1000, ramp);
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    auto* picture = rig.child<QWidget>("Picture1");
    auto* scroll = rig.child<QScrollBar>("HScroll1");
    auto* timer = rig.child<QTimer>("EdgeTurn");
    if (fromStart)
        QTest::keyClick(picture, Qt::Key_Home);

    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(300, 100));
    QTest::mouseMove(picture, QPoint(edgeX, 100));
    for (int turn = 0; turn < turns; ++turn) {
        QVERIFY(timer->isActive());
        expire(timer);
    }
    QVERIFY(timer->isActive());
    QCOMPARE(scroll->value(), position);
    QVERIFY(rig.settings.browsing);
    const std::optional<graph::GraphView> view = graph::chooseView(1000, true, position);
    QCOMPARE(rig.window.plotImage(), rig.fullDrawing(view));
    QCOMPARE(rig.window.cursor().selection(), std::optional<graph::SampleStretch>(stretch));
    // The drag's end stands at the view's edge, where the pointer holds it.
    const int end = stretch.first == (fromStart ? 100 : 940) ? stretch.last : stretch.first;
    QCOMPARE(rig.window.cursor().cursor(), std::optional<int>(end));
    QCOMPARE(end, edgeX > 300 ? view->base + view->length : view->base + 1);

    if (!releaseThere) {
        // Back inside, the drag's end follows the pointer and the view stays.
        QTest::mouseMove(picture, QPoint(330, 100));
        QVERIFY(!timer->isActive());
        QCOMPARE(rig.window.cursor().cursor(), std::optional<int>(view->base + 110));
    }
    QTest::mouseRelease(picture, Qt::LeftButton, {},
                        releaseThere ? QPoint(edgeX, 100) : QPoint(330, 100));
    QVERIFY(!timer->isActive());
    QCOMPARE(scroll->value(), position);
    if (releaseThere)
        QCOMPARE(rig.window.cursor().selection(), std::optional<graph::SampleStretch>(stretch));
    QVERIFY(rig.child<QWidget>("StretchPanel")->isVisible());
}

// Cursor, read-out, band and panel are for the screen: the retained image
// and the printed page never show them.
void TestFrmGraphShow::printedPageShowsNoCursorNorStretch()
{
    GraphRig rig;
    rig.feed(300, wave);
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    auto* picture = rig.child<QWidget>("Picture1");
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(30, 100));
    QTest::mouseMove(picture, QPoint(150, 100));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(150, 100));
    QVERIFY(rig.window.cursor().selection());
    const QImage screen = rig.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(countPixels(screen.copy(picture->geometry()), cursorColour) > 300);

    rig.window.printsub();
    const QImage page = rig.printer.printed.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(countPixels(page, cursorColour), 0);
    QCOMPARE(page.copy(picture->geometry()), rig.fullDrawing(graph::GraphView{210, 90}));
    QCOMPARE(rig.window.plotImage(), rig.fullDrawing(graph::GraphView{210, 90}));
    QVERIFY(rig.child<QWidget>("StretchPanel")->isVisible());
}

void TestFrmGraphShow::readoutIsAnnouncedAtMostOnceASecond()
{
    GraphRig rig;
    rig.feed(100, ramp);
    auto* picture = rig.child<graph::PlotArea>("Picture1");
    picture->setListening([] { return true; });
    QSignalSpy announced(picture, &graph::PlotArea::announced);
    // Points no earlier test left the pointer at: a move to where it is is no move.
    for (const int x : {33, 63, 93})
        pointAt(picture, x);
    QCOMPARE(announced.size(), 1);
    QVERIFY2(announced.at(0).at(0).toString().contains("11 m/s"),
             qPrintable(announced.at(0).at(0).toString()));
    // The last position is told once the second is over, and only it.
    QVERIFY(announced.wait(3000));
    QCOMPARE(announced.size(), 2);
    QVERIFY(announced.at(1).at(0).toString().contains("31 m/s"));
}

void TestFrmGraphShow::readoutBoxPadsItsTextEvenly_data()
{
    QTest::addColumn<lang::Edition>("edition");
    QTest::addColumn<QChar>("separator");
    // Where the pointer stands, the box right or left of the line; a point
    // no earlier row left the pointer at.
    QTest::addColumn<int>("x");
    QTest::newRow("English, right of the cursor") << lang::Edition::English << QChar('.') << 90;
    QTest::newRow("English, left of the cursor") << lang::Edition::English << QChar('.') << 600;
    QTest::newRow("German, decimal commas") << lang::Edition::German << QChar(',') << 93;
    QTest::newRow("Turkish, a capital with dots") << lang::Edition::Turkish << QChar(',') << 96;
}

// The read-out's box is as large as its text needs: from the frame to the
// text the same room on every side, whatever the edition's words.
void TestFrmGraphShow::readoutBoxPadsItsTextEvenly()
{
    QFETCH(lang::Edition, edition);
    QFETCH(QChar, separator);
    QFETCH(int, x);
    GraphRig rig(edition);
    rig.window.setDecimalSeparator(separator);
    rig.feed(210, [](int) { return std::array<float, 4>{6.47f, 21.5f, 3.25f, 0.38f}; });
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    auto* picture = rig.child<QWidget>("Picture1");
    pointAt(picture, x);
    const QImage plot = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb frameColour = qRgb(96, 96, 96);
    QRect frame;
    for (int y = 0; y < plot.height(); ++y)
        for (int column = 0; column < plot.width(); ++column)
            if (plot.pixel(column, y) == frameColour)
                frame |= QRect(column, y, 1, 1);
    QVERIFY(!frame.isEmpty());
    // The text's ink: any pixel well darker than the box's ground, through
    // which the traces and the grid show only faintly.
    const QRect inside = frame.adjusted(1, 1, -1, -1);
    QRect ink;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int column = inside.left(); column <= inside.right(); ++column) {
            const QRgb p = plot.pixel(column, y);
            if (std::min({qRed(p), qGreen(p), qBlue(p)}) < 160)
                ink |= QRect(column, y, 1, 1);
        }
    QVERIFY(!ink.isEmpty());
    const std::array<int, 4> room{ink.left() - inside.left(), inside.right() - ink.right(),
                                  ink.top() - inside.top(), inside.bottom() - ink.bottom()};
    const QString told = QStringLiteral("left %1, right %2, top %3, bottom %4")
                             .arg(room[0])
                             .arg(room[1])
                             .arg(room[2])
                             .arg(room[3]);
    const auto [least, most] = std::minmax_element(room.begin(), room.end());
    QVERIFY2(*most - *least <= 1 && *least >= 3, qPrintable(told));
}

void TestFrmGraphShow::printFailureRestoresAndReports_data()
{
    QTest::addColumn<lang::Edition>("edition");
    for (const lang::Edition edition : lang::allEditions)
        QTest::newRow(lang::editionName(edition)) << edition;
}

void TestFrmGraphShow::printFailureRestoresAndReports()
{
    QFETCH(lang::Edition, edition);
    GraphRig rig(edition);
    rig.feed(1000);
    rig.child<QScrollBar>("HScroll1")->triggerAction(QAbstractSlider::SliderSingleStepSub);
    const QImage before = rig.window.plotImage();
    rig.printer.succeed = false;
    rig.window.printsub();
    QCOMPARE(rig.sink.titles, QStringList{lang::text(lang::TXT_PRINT_TITLE, edition)});
    QCOMPARE(rig.sink.texts, QStringList{lang::text(lang::TXT_PRINT_ERROR, edition)});
    QCOMPARE(rig.window.plotImage(), before);
    QCOMPARE(rig.child<QScrollBar>("HScroll1")->value(), 40);
    QVERIFY(rig.settings.browsing);
}

void TestFrmGraphShow::printSendsTheWholeWindow()
{
    GraphRig rig;
    rig.feed(300, wave);
    const QImage before = rig.window.plotImage();
    rig.window.printsub();
    QVERIFY(rig.sink.texts.isEmpty());
    const QImage page = rig.printer.printed.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(page.size(), QSize(722, 479));
    QCOMPARE(page.copy(64, 64, 632, 356), before);
    QCOMPARE(page.pixel(5, 470), qRgb(224, 224, 224));
    QCOMPARE(rig.window.plotImage(), before);
}

void TestFrmGraphShow::followingRepaintsOnlyTheNewSegment()
{
    GraphRig rig;
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    rig.feed(300, wave);
    repaintChanged();
    PaintRecorder recorder;
    recorder.watchAll(&rig.window);
    waitUntilPaintsStop(recorder);

    rig.feed(301, wave);
    repaintChanged();
    // Of the texts only the count changed; the plot area copies a strip
    // around the new segment, x = 270 .. 273, from an image that is the full
    // drawing of the view.
    QCOMPARE(recorder.painted(), (QStringList{"NumberofAlltext", "Picture1"}));
    const QRect strip = recorder.region("Picture1").boundingRect();
    QVERIFY2(
        strip.left() <= 270 && strip.right() >= 273 && strip.width() <= 10,
        qPrintable(QStringLiteral("repainted x %1 .. %2").arg(strip.left()).arg(strip.right())));
    QCOMPARE(strip.height(), 356);
    QCOMPARE(rig.window.plotImage(), rig.fullDrawing(GraphView{210, 91}));

    // Turning the page draws and shows the whole area.
    rig.feed(421, wave);
    repaintChanged();
    recorder.clear();
    rig.feed(422, wave);
    repaintChanged();
    QCOMPARE(recorder.region("Picture1").boundingRect(), QRect(0, 0, 632, 356));
    QCOMPARE(rig.window.plotImage(), rig.fullDrawing(GraphView{420, 2}));
}

void TestFrmGraphShow::heldFullScreenRepaintsOnlyTheCount()
{
    GraphRig rig;
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    rig.feed(1000, wave);
    // Three steps back the held screen is full: samples 778 .. 987.
    auto* scroll = rig.child<QScrollBar>("HScroll1");
    for (int step = 0; step < 3; ++step)
        scroll->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(rig.labelTexts("LabelB", 5).last(), QString("t987"));
    repaintChanged();
    const QImage held = rig.window.plotImage();
    PaintRecorder recorder;
    recorder.watchAll(&rig.window);
    waitUntilPaintsStop(recorder);

    rig.feed(1001, wave);
    repaintChanged();
    QCOMPARE(recorder.painted(), QStringList{"NumberofAlltext"});
    QCOMPARE(rig.window.plotImage(), held);
}

void TestFrmGraphShow::plotImageHasTheScreensFormatAndRatio()
{
    GraphRig rig;
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    rig.feed(100, wave);
    repaintChanged();
    // Showing the image is then a plain copy into the window's backing store.
    QPaintDevice* device = rig.window.backingStore()->paintDevice();
    QCOMPARE(device->devType(), int(QInternal::Image));
    QCOMPARE(rig.window.plotImage().format(), static_cast<QImage*>(device)->format());
    QCOMPARE(rig.window.plotImage().devicePixelRatio(), rig.window.devicePixelRatioF());
}

void TestFrmGraphShow::renderWindows()
{
    for (const lang::Edition edition : lang::allEditions) {
        GraphRig rig(edition);
        rig.feed(400, wave);
        const QString file = QStringLiteral(METER_ARTIFACTS_DIR "/graph-window-%1.png")
                                 .arg(QString::fromLatin1(lang::editionName(edition)).toLower());
        QVERIFY(rig.window.grab().save(file));

        // With a chosen stretch, its panel and the cursor's read-out.
        auto* picture = rig.child<QWidget>("Picture1");
        QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(90, 150));
        QTest::mouseMove(picture, QPoint(200, 150));
        QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(240, 150));
        QTest::mouseMove(picture, QPoint(140, 150));
        const QString readout = QStringLiteral(METER_ARTIFACTS_DIR "/graph-readout-%1.png")
                                    .arg(QString::fromLatin1(lang::editionName(edition)).toLower());
        QVERIFY(rig.window.grab().save(readout));
    }
}

QTEST_MAIN(TestFrmGraphShow)
#include "tst_frmgraphshow.moc"

/*
 * Tests the window toolbar's picture buttons, which swap between a hover picture and a normal
 * picture, run file actions and minimise or close the window. The tests also cover keyboard and
 * shortcut presses, accessible names and tooltips in each edition's language, fixed geometry,
 * title clearance and the rendered picture assets. Most tests build a Fixture, which shows a real
 * Toolbar over a SampleStore filled with a chosen number of samples and wired to RecordingActions.
 * They then drive it with QTest mouse and key events. RecordingActions logs each callback together
 * with the picture the watched button shows at that moment, so a test can check both the order of
 * steps and the picture state.
 */
#include "framebuilder.h"
#include "picturebutton.h"
#include "samplestore.h"
#include "testclock.h"
#include "texts.h"
#include "toolbar.h"
#include "toolbarpictures.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QtTest>

#include <algorithm>
#include <memory>

using lang::Edition;

// Registers Edition with Qt's meta-type system so data tables can hold it in addColumn and tests
// can read it back with QFETCH.
Q_DECLARE_METATYPE(lang::Edition)

namespace {

// buttonsSitAtEditionPlaces expects the shown toolbar to be exactly this wide, 917 by 71.
constexpr int mainWindowWidth = 917;

// Logs each action as "name:picture", picture being the number the watched
// button shows at the moment of the call.
class RecordingActions : public ToolbarActions
{
public:
    // Each entry is "name:picture", in call order; tests clear or compare the whole list.
    QStringList calls;
    // When null, log writes -1 as the picture number.
    const PictureButton* watched = nullptr;

    void runFileAction(const FileButton& file) override { log(file.name); }
    void minimiseMainWindow() override { log("minimiseMainWindow"); }
    void closeMainWindow() override { log("closeMainWindow"); }

private:
    void log(const char* name)
    {
        // The picture is read during the callback, so an entry such as "saveas:12" proves that the
        // normal picture was already restored when the action ran.
        calls << QStringLiteral("%1:%2")
                     .arg(QLatin1String(name))
                     .arg(watched ? watched->pictureNumber() : -1);
    }
};

// A shown toolbar of one edition over a store with the given number of samples.
struct Fixture
{
    // Declaration order matters: the store is built from the clock, and the toolbar is built from
    // the store and actions. Members are destroyed in reverse, so the toolbar is destroyed before
    // everything it was given.
    TestClock clock;
    model::SampleStore store{clock};
    RecordingActions actions;
    std::unique_ptr<Toolbar> toolbar;

    explicit Fixture(Edition edition, int samples = 0)
    {
        // Each appended sample is the same reading; only the count matters here, since some
        // buttons act only when the store is non-empty.
        for (int k = 0; k < samples; ++k)
            store.appendSample(
                FrameBuilder().channels(1.5f, 21.0f, 0.75f, 0.5f).reading().channels);
        // The toolbar is created after the store is filled, so it starts with the given number of
        // samples.
        toolbar = std::make_unique<Toolbar>(store, actions, mainWindowWidth, edition);
        toolbar->move(40, 40);
        toolbar->show();
        // Mouse moves and grabs need an exposed window; failing to expose only warns, and the
        // later checks will show the problem.
        if (!QTest::qWaitForWindowExposed(toolbar.get()))
            qWarning("toolbar window not exposed");
    }

    PictureButton* button(const QString& name) const
    {
        // Returns null when no child has that object name; callers that need the button check with
        // QVERIFY.
        return toolbar->findChild<PictureButton*>(name);
    }
};

QString editionFileName(Edition edition)
{
    // Lower-cased edition name used in the artifact file names, for example "toolbar-english.png".
    return QString::fromLatin1(lang::editionName(edition)).toLower();
}

// Counts the mouse presses that reach the toolbar itself, where a press starts
// the window drag.
class PressCounter : public QObject
{
public:
    // Counts presses filtered on the toolbar object alone; presses handled by a child button that
    // stop there are not counted.
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The bool adds 1 for a press and 0 for any other event.
        presses += event->type() == QEvent::MouseButtonPress;
        // Returning false lets every event continue to the toolbar, so counting never changes its
        // behaviour.
        return false;
    }
};

// Saves a picture of the widget for reviewers.
void saveRendering(QWidget& widget, const QString& fileName)
{
    // METER_ARTIFACTS_DIR must be defined by the build. A failed save fails the test, but QVERIFY2
    // returns only from this helper, so the caller keeps running.
    const QString path = QDir(QStringLiteral(METER_ARTIFACTS_DIR)).filePath(fileName);
    QVERIFY2(widget.grab().save(path), qPrintable(path));
}

} // namespace

// Each test slot has a matching _data slot, which QtTest runs first to build the rows the test
// then reads with QFETCH.
class TestToolbar : public QObject
{
    Q_OBJECT
private slots:
    void hoverRuleBoundsAreInclusive_data();
    void hoverRuleBoundsAreInclusive();
    void mouseMoveShowsPictureByHoverRule_data();
    void mouseMoveShowsPictureByHoverRule();
    void leavingShowsNormalPicture_data();
    void leavingShowsNormalPicture();
    void clickRunsActionsInOrder_data();
    void clickRunsActionsInOrder();
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void shortcutsPressTheirButtons_data();
    void shortcutsPressTheirButtons();
    void buttonsAreNamedForAssistiveTechnology_data();
    void buttonsAreNamedForAssistiveTechnology();
    void buttonsSitAtEditionPlaces_data();
    void buttonsSitAtEditionPlaces();
    void titleEndsBeforeTheFirstButton_data();
    void titleEndsBeforeTheFirstButton();
    void onlyBackgroundPressesReachTheToolbar_data();
    void onlyBackgroundPressesReachTheToolbar();
    void picturesHaveSizesAndColours_data();
    void picturesHaveSizesAndColours();
    void wordsFitTheirFields_data();
    void wordsFitTheirFields();
};

void TestToolbar::hoverRuleBoundsAreInclusive_data()
{
    // Rows give a point in interior coordinates and whether pointerOverInterior reports it as over
    // a 70 by 40 interior.
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("over");

    // Interior 70 x 40.
    QTest::newRow("top-left corner") << 0 << 0 << true;
    QTest::newRow("centre") << 35 << 20 << true;
    // Both far edges count: x equal to w is over, so the accepted range is 0..w, which is 71
    // columns for w = 70.
    QTest::newRow("x on far edge w") << 70 << 20 << true;
    QTest::newRow("y on far edge h") << 35 << 40 << true;
    QTest::newRow("far corner w,h") << 70 << 40 << true;
    QTest::newRow("x one past w") << 71 << 20 << false;
    QTest::newRow("y one past h") << 35 << 41 << false;
    QTest::newRow("x -1") << -1 << 20 << false;
    QTest::newRow("y -1") << 35 << -1 << false;
    QTest::newRow("far negative") << -500 << -500 << false;
}

void TestToolbar::hoverRuleBoundsAreInclusive()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, over);
    // The expected table amounts to 0 <= x <= w and 0 <= y <= h; moving either bound changes these
    // rows.
    QCOMPARE(pointerOverInterior(x, y, 70, 40), over);
}

void TestToolbar::mouseMoveShowsPictureByHoverRule_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QString>("name");
    // When set, a move to (20, 20) first shows the hover picture, which the test expects to be
    // numbered picture - 1. Then the move to pos must show the normal picture.
    QTest::addColumn<bool>("hoverFirst"); // a move over the middle comes first
    // pos is in widget coordinates, while the row names give interior coordinates X = pos.x() - 1
    // and Y = pos.y() - 1.
    QTest::addColumn<QPoint>("pos");      // in the button, border included
    QTest::addColumn<int>("picture");

    // The interior starts one pixel in: widget x = X + 1.
    QTest::newRow("X = w is over") << Edition::English << "export" << false << QPoint(71, 20) << 3;
    // Widget x 0 is the border, so X = -1. After the hover at (20, 20) shows 3, this move must
    // show 4, the normal export picture.
    QTest::newRow("X = -1 (the border) is off")
        << Edition::English << "export" << true << QPoint(0, 20) << 4;
    QTest::newRow("Y = h is over")
        << Edition::English << "toolprint" << false << QPoint(30, 41) << 9;
    QTest::newRow("Y = -1 (the border) is off")
        << Edition::English << "toolprint" << true << QPoint(30, 0) << 10;
    // German SAVE AS starts with a 78-wide picture. Widget x 79 gives X = 78, its width, so it
    // counts as over and shows hover picture 11.
    QTest::newRow("wide start picture: X = 78 is over")
        << Edition::German << "saveas" << false << QPoint(79, 20) << 11;
    // Turkish also has a wide start: pos (79, 41) is X = 78 and Y = 40, both on the inclusive far
    // edges, so export shows hover 3.
    QTest::newRow("wide start picture: Y = h is over")
        << Edition::Turkish << "export" << false << QPoint(79, 41) << 3;
    // A move to (20, 20) first shows 11; moving onto the border then restores 12.
    QTest::newRow("after the start picture: X = -1 is off")
        << Edition::Turkish << "saveas" << true << QPoint(0, 20) << 12;
}

void TestToolbar::mouseMoveShowsPictureByHoverRule()
{
    QFETCH(Edition, edition);
    QFETCH(QString, name);
    QFETCH(bool, hoverFirst);
    QFETCH(QPoint, pos);
    QFETCH(int, picture);

    Fixture f(edition);
    PictureButton* button = f.button(name);
    QVERIFY(button);
    if (hoverFirst) {
        QTest::mouseMove(button, QPoint(20, 20));
        // The hover picture is the normal picture number minus one in every row here, for example
        // 3 and 4 for export.
        QCOMPARE(button->pictureNumber(), picture - 1);
    }
    QTest::mouseMove(button, pos);
    QCOMPARE(button->pictureNumber(), picture);
}

void TestToolbar::leavingShowsNormalPicture_data()
{
    QTest::addColumn<bool>("moveToBackground");

    // A move onto the background should leave the button, and the check expects the normal picture
    // 12 after the hover picture 11.
    QTest::newRow("pointer moves onto the toolbar background") << true;
    // A bare Leave event without a move must restore the normal picture too.
    QTest::newRow("pointer leaves the window at once (leave event only)") << false;
}

void TestToolbar::leavingShowsNormalPicture()
{
    QFETCH(bool, moveToBackground);

    Fixture f(Edition::English);
    PictureButton* button = f.button(QStringLiteral("saveas"));
    QTest::mouseMove(button, QPoint(30, 20));
    QCOMPARE(button->pictureNumber(), 11);

    if (moveToBackground) {
        QTest::mouseMove(f.toolbar.get(), QPoint(300, 10));
    } else {
        // Delivered directly to the button, as when the pointer leaves the whole window with no
        // move over the toolbar.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
    }
    QCOMPARE(button->pictureNumber(), 12);
}

void TestToolbar::clickRunsActionsInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("samples");
    // Each string is "action:picture", with the picture read by RecordingActions while the action
    // runs.
    QTest::addColumn<QStringList>("calls"); // "action:picture shown during it"
    QTest::addColumn<int>("pictureAfter");

    // With no samples, SAVE AS runs nothing and keeps its hover picture 11 after the click.
    QTest::newRow("save as, empty store: nothing, hover stays")
        << "saveas" << 0 << QStringList{} << 11;
    QTest::newRow("save as with samples: normal picture, then report")
        << "saveas" << 2 << QStringList{"saveas:12"} << 12;
    // EXPORT with an empty store drops to its normal picture 4 but runs no action, unlike SAVE AS,
    // which stays on hover.
    QTest::newRow("export, empty store: normal picture, nothing called")
        << "export" << 0 << QStringList{} << 4;
    QTest::newRow("export with samples: normal picture, then export")
        << "export" << 2 << QStringList{"export:4"} << 4;
    // OPEN does not depend on the store; during and after the action it shows 14.
    QTest::newRow("open, empty store: normal picture, then open")
        << "open" << 0 << QStringList{"open:14"} << 14;
    QTest::newRow("open with samples: open") << "open" << 3 << QStringList{"open:14"} << 14;
    QTest::newRow("print, empty store: print")
        << "toolprint" << 0 << QStringList{"toolprint:10"} << 10;
    QTest::newRow("print with samples: print")
        << "toolprint" << 1 << QStringList{"toolprint:10"} << 10;
    // The small buttons report picture 0 both during their action and after it.
    QTest::newRow("minimise") << "toolmin" << 1 << QStringList{"minimiseMainWindow:0"} << 0;
    QTest::newRow("close") << "toolclose" << 1 << QStringList{"closeMainWindow:0"} << 0;
}

void TestToolbar::clickRunsActionsInOrder()
{
    QFETCH(QString, name);
    QFETCH(int, samples);
    QFETCH(QStringList, calls);
    QFETCH(int, pictureAfter);

    Fixture f(Edition::English, samples);
    PictureButton* button = f.button(name);
    QVERIFY(button);
    // Watching the clicked button makes each log entry record that button's picture at call time.
    f.actions.watched = button;
    const QPoint centre(20, 20);
    // The pointer is moved in first so the button holds its hover picture before the press, as it
    // would for a user.
    QTest::mouseMove(button, centre);
    QTest::mouseClick(button, Qt::LeftButton, {}, centre);
    QCOMPARE(f.actions.calls, calls);
    QCOMPARE(button->pictureNumber(), pictureAfter);
}

void TestToolbar::keysPressTheFocusedButton_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("Space on open") << "open" << int(Qt::Key_Space) << QStringList{"open:14"};
    QTest::newRow("Return on export") << "export" << int(Qt::Key_Return) << QStringList{"export:4"};
    QTest::newRow("Space on save as") << "saveas" << int(Qt::Key_Space) << QStringList{"saveas:12"};
    QTest::newRow("Enter on print")
        << "toolprint" << int(Qt::Key_Enter) << QStringList{"toolprint:10"};
    QTest::newRow("Space on close")
        << "toolclose" << int(Qt::Key_Space) << QStringList{"closeMainWindow:0"};
    // Keys other than Space, Return and Enter must not press the button.
    QTest::newRow("a letter presses nothing") << "export" << int(Qt::Key_A) << QStringList{};
}

// A button with the keyboard focus is pressed by Space or Return, as by a click.
void TestToolbar::keysPressTheFocusedButton()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(QStringList, calls);
    Fixture f(Edition::English, 2);
    PictureButton* button = f.button(name);
    f.actions.watched = button;
    // Tab reaches the button; a mouse click does not give it the focus.
    QCOMPARE(button->focusPolicy(), Qt::TabFocus);
    // Uses two samples, so EXPORT and SAVE AS actually run their actions.
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key(key));
    QCOMPARE(f.actions.calls, calls);
}

void TestToolbar::shortcutsPressTheirButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("action");
    // Each row pairs a button with the single log entry one of its shortcuts must produce.
    QTest::newRow("open") << "open"
                          << "open:14";
    QTest::newRow("export") << "export"
                            << "export:4";
    QTest::newRow("save as") << "saveas"
                             << "saveas:12";
    QTest::newRow("print") << "toolprint"
                           << "toolprint:10";
    QTest::newRow("close") << "toolclose"
                           << "closeMainWindow:0";
}

// Every key of a button presses it from anywhere in the window: the
// desktop's Open key opens, Ctrl+E exports and Ctrl+Q closes, besides the
// desktop's own keys.
void TestToolbar::shortcutsPressTheirButtons()
{
    QFETCH(QString, name);
    QFETCH(QString, action);
    Fixture f(Edition::English, 2);
    // Waits until the toolbar window is active, so the key sequences reach it as they would reach
    // a focused window.
    f.toolbar->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.toolbar.get()));
    f.actions.watched = f.button(name);
    QList<QKeySequence> keys;
    // Gathers every key sequence the shortcut table assigns to this button; a button may have
    // several.
    for (const ToolbarShortcut& shortcut : toolbarShortcuts())
        if (name == QLatin1String(shortcut.button))
            keys << shortcut.keys;
    QVERIFY(!keys.isEmpty());
    // Besides each button having some key, these checks pin the specific keys named above.
    if (name == "open")
        QVERIFY(keys.contains(QKeySequence(QKeySequence::Open)));
    if (name == "export")
        QVERIFY(keys.contains(QKeySequence(Qt::CTRL | Qt::Key_E)));
    if (name == "toolclose")
        QVERIFY(keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)));
    // Every sequence must produce exactly one call, so a sequence bound twice or bound to the
    // wrong button fails.
    for (const QKeySequence& sequence : keys) {
        f.actions.calls.clear();
        QTest::keySequence(f.toolbar.get(), sequence);
        QCOMPARE(f.actions.calls, QStringList{action});
    }
}

void TestToolbar::buttonsAreNamedForAssistiveTechnology_data()
{
    QTest::addColumn<Edition>("edition");
    // open, export, saveas, toolprint, toolmin, toolclose
    QTest::addColumn<QStringList>("names");
    // OPEN's tooltip is the one entry that follows the edition; its capitalisation differs per
    // edition, as the rows show.
    QTest::addColumn<QString>("openTip");
    QTest::newRow("English")
        << Edition::English
        << QStringList{"Open a recording", "Export to CSV", "Save report as text file",
                       "Print graph",      "Minimise",      "Close"}
        << "open a recording";
    QTest::newRow("German") << Edition::German << QStringList{"Aufzeichnung öffnen",
                                                              "Als CSV exportieren",
                                                              "Bericht als Textdatei speichern",
                                                              "Graphik drucken",
                                                              "Minimieren",
                                                              "Schließen"}
                            << "Aufzeichnung öffnen";
    QTest::newRow("Turkish") << Edition::Turkish
                             << QStringList{"Ölçüm kaydı aç",
                                            "CSV olarak dışa aktar",
                                            "Raporu metin dosyası olarak kaydet",
                                            "Grafiği yazdır",
                                            "Simge durumuna küçült",
                                            "Kapat"}
                             << "ölçüm kaydı aç";
}

// Names say what a button does, in the edition's language; the tooltips
// stay the English ones of every edition, but OPEN's, which speaks the
// edition's language.
void TestToolbar::buttonsAreNamedForAssistiveTechnology()
{
    QFETCH(Edition, edition);
    QFETCH(QStringList, names);
    QFETCH(QString, openTip);
    Fixture f(edition);
    // buttons, names and tips are matched by index, so all three lists must keep the same order.
    const QStringList buttons{"open", "export", "saveas", "toolprint", "toolmin", "toolclose"};
    const QStringList tips{
        openTip, "export to *.xls", " save data as file ", "print data or graph", "mini", "close"};
    for (int i = 0; i < buttons.size(); ++i) {
        PictureButton* button = f.button(buttons[i]);
        QCOMPARE(button->accessibleName(), names[i]);
        QCOMPARE(button->toolTip(), tips[i]);
    }
}

void TestToolbar::buttonsSitAtEditionPlaces_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QList<int>>("lefts"); // open, export, saveas, toolprint
    QTest::addColumn<QSize>("startSize");

    // Left edges step by 88 in every edition. A start width of 72 or 80 is the 70- or 78-wide
    // picture plus a one-pixel border on each side.
    QTest::newRow("English") << Edition::English << QList<int>{464, 552, 640, 728} << QSize(72, 42);
    QTest::newRow("German") << Edition::German << QList<int>{472, 560, 648, 736} << QSize(80, 42);
    QTest::newRow("Turkish") << Edition::Turkish << QList<int>{456, 544, 632, 720} << QSize(80, 42);
}

void TestToolbar::buttonsSitAtEditionPlaces()
{
    QFETCH(Edition, edition);
    QFETCH(QList<int>, lefts);
    QFETCH(QSize, startSize);

    Fixture f(edition);
    // Saves a picture of the toolbar before any hover, for each edition.
    saveRendering(*f.toolbar, QStringLiteral("toolbar-%1.png").arg(editionFileName(edition)));
    QCOMPARE(f.toolbar->objectName(), QStringLiteral("toolbar"));
    QCOMPARE(f.toolbar->size(), QSize(917, 71));

    const QStringList labelled{"open", "export", "saveas", "toolprint"};
    // OPEN's tip is fetched from the text table for the edition; the other tips are fixed strings.
    const QStringList tips{lang::text(lang::TXT_TIP_OPEN, edition), "export to *.xls",
                           " save data as file ", "print data or graph"};
    for (int i = 0; i < labelled.size(); ++i) {
        PictureButton* button = f.button(labelled[i]);
        QVERIFY2(button, qPrintable(labelled[i]));
        // Before any hover, each labelled button has its edition's start size at y = 24.
        QCOMPARE(button->geometry(), QRect(QPoint(lefts[i], 24), startSize));
        QCOMPARE(button->toolTip(), tips[i]);
        QTest::mouseMove(button, QPoint(20, 20));
        // After a hover, the button becomes 72 by 42 in every edition, so the wide start size
        // lasts only until the first hover.
        QCOMPARE(button->geometry(), QRect(lefts[i], 24, 72, 42));
    }

    const struct
    {
        const char* name;
        QRect geometry;
        const char* tip;
    } small[] = {{"toolmin", {848, 13, 29, 32}, "mini"}, {"toolclose", {880, 13, 29, 32}, "close"}};
    for (const auto& s : small) {
        PictureButton* button = f.button(QLatin1String(s.name));
        QVERIFY2(button, s.name);
        QCOMPARE(button->geometry(), s.geometry);
        QCOMPARE(button->toolTip(), QLatin1String(s.tip));
    }

    // The finger pointer, its hot spot on the fingertip.
    const QCursor pointer = f.button(QStringLiteral("toolclose"))->cursor();
    QCOMPARE(pointer.shape(), Qt::BitmapCursor);
    QCOMPARE(pointer.hotSpot(), QPoint(11, 2));
    // The pixel under the hot spot must be non-transparent, so the click point lies on the drawn
    // fingertip.
    QVERIFY(pointer.pixmap().toImage().pixelColor(11, 2).alpha() > 0);

    // A second artifact shows SAVE AS in its hover state.
    QTest::mouseMove(f.button(QStringLiteral("saveas")), QPoint(20, 20));
    saveRendering(*f.toolbar, QStringLiteral("toolbar-%1-hover.png").arg(editionFileName(edition)));
}

void TestToolbar::titleEndsBeforeTheFirstButton_data()
{
    QTest::addColumn<Edition>("edition");
    // One row for each edition in lang::allEditions, named after the edition.
    for (Edition edition : lang::allEditions)
        QTest::newRow(lang::editionName(edition)) << edition;
}

// The title, however long in the edition's words, leaves room before OPEN,
// the leftmost button.
void TestToolbar::titleEndsBeforeTheFirstButton()
{
    QFETCH(Edition, edition);
    Fixture f(edition);
    const QImage band = f.toolbar->grab().toImage();
    // Title pixels are found by this exact colour; antialiased pixels in other shades are not
    // counted, so titleRight is the rightmost pure-red pixel.
    const QColor titleRed(228, 0, 18);
    int titleRight = -1;
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x)
            if (band.pixelColor(x, y) == titleRed)
                titleRight = std::max(titleRight, x);
    // Title pixels reaching past x = 200 are taken as proof that a title was drawn at all; without
    // them titleRight would stay -1.
    QVERIFY2(titleRight > 200, "no title drawn");
    const int openLeft = f.button(QStringLiteral("open"))->x();
    // Requires a gap of more than 8 pixels between the title's last red pixel and OPEN's left
    // edge.
    QVERIFY2(
        titleRight + 8 < openLeft,
        qPrintable(
            QStringLiteral("title ends at %1, OPEN starts at %2").arg(titleRight).arg(openLeft)));
    // No two buttons share a pixel.
    const QList<PictureButton*> buttons = f.toolbar->findChildren<PictureButton*>();
    // Checks each unordered pair once, by taking j > i.
    for (int i = 0; i < buttons.size(); ++i)
        for (int j = i + 1; j < buttons.size(); ++j)
            QVERIFY2(!buttons[i]->geometry().intersects(buttons[j]->geometry()),
                     qPrintable(buttons[i]->objectName() + " " + buttons[j]->objectName()));
}

void TestToolbar::onlyBackgroundPressesReachTheToolbar_data()
{
    QTest::addColumn<QString>("name"); // empty: the background
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<bool>("reaches");

    // Any mouse button pressed on the background must reach the toolbar, since a press there
    // starts the window drag.
    QTest::newRow("background, left button") << "" << Qt::LeftButton << true;
    QTest::newRow("background, right button") << "" << Qt::RightButton << true;
    QTest::newRow("background, middle button") << "" << Qt::MiddleButton << true;
    // Presses on a button, with any mouse button, must stop at the button and not reach the
    // toolbar.
    QTest::newRow("export, left button") << "export" << Qt::LeftButton << false;
    QTest::newRow("saveas, right button") << "saveas" << Qt::RightButton << false;
    QTest::newRow("toolclose, middle button") << "toolclose" << Qt::MiddleButton << false;
}

void TestToolbar::onlyBackgroundPressesReachTheToolbar()
{
    QFETCH(QString, name);
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(bool, reaches);

    Fixture f(Edition::English);
    PressCounter counter;
    f.toolbar->installEventFilter(&counter);
    QWidget* target = f.toolbar.get();
    if (!name.isEmpty())
        target = f.button(name);
    QVERIFY(target);
    // The press is at (10, 10) inside the target, without a prior move. Press and release are sent
    // separately, so only the press is counted.
    QTest::mousePress(target, mouseButton, {}, QPoint(10, 10));
    QTest::mouseRelease(target, mouseButton, {}, QPoint(10, 10));
    QCOMPARE(counter.presses, reaches ? 1 : 0);
    // None of these rows may run a toolbar action.
    QVERIFY(f.actions.calls.isEmpty());
}

void TestToolbar::picturesHaveSizesAndColours_data()
{
    QTest::addColumn<Edition>("edition");
    for (Edition edition : lang::allEditions)
        QTest::newRow(lang::editionName(edition)) << edition;
}

void TestToolbar::picturesHaveSizesAndColours()
{
    QFETCH(Edition, edition);
    const ToolbarPictures pictures(edition);

    // The background is 966 by 77, larger than the 917 by 71 toolbar window.
    QCOMPARE(pictures.background().size(), QSize(966, 77));
    QCOMPARE(pictures.minimisePicture().size(), QSize(27, 30));
    QCOMPARE(pictures.closePicture().size(), QSize(27, 30));

    struct Entry
    {
        int number;
        QColor field;
        QColor word;
    };
    QList<Entry> list;
    // Each file button gives two entries, its hover and normal picture numbers, each with its own
    // field and word colours.
    for (const FileButton& file : fileButtons) {
        list.append({file.hover, {70, 158, 200}, {240, 21, 52}});
        list.append({file.normal, {156, 234, 245}, {12, 10, 10}});
    }
    for (const Entry& entry : list) {
        const QImage image = pictures.listPicture(entry.number).toImage();
        QCOMPARE(image.size(), QSize(70, 40));
        // The top-left pixel is taken as the field colour, so the word must not reach that corner.
        QCOMPARE(image.pixelColor(0, 0), entry.field);
        int wordPixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                wordPixels += image.pixelColor(x, y) == entry.word;
        }
        // More than 20 pixels in the exact word colour count as a drawn word; the failure message
        // is the picture number.
        QVERIFY2(wordPixels > 20, qPrintable(QString::number(entry.number)));
    }

    // Editions with a wide start use 78 by 40 start pictures, and the others use 70 by 40. This
    // matches the 80 and 72 button widths once the border is added.
    const QSize startSize = ToolbarPictures::hasWideStart(edition) ? QSize(78, 40) : QSize(70, 40);
    for (const FileButton& file : fileButtons) {
        // Only normal pictures have start versions checked; their field colour is the same as a
        // normal list picture.
        const QImage start = pictures.startPicture(file.normal).toImage();
        QCOMPARE(start.size(), startSize);
        QCOMPARE(start.pixelColor(0, 0), QColor(156, 234, 245));
    }
}

void TestToolbar::wordsFitTheirFields_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QSize>("field");

    // Each edition yields a list row at 70 by 40 for each of the four labelled button texts.
    // Editions with a wide start also yield a start row at 78 by 40.
    for (Edition edition : lang::allEditions) {
        for (lang::TextId id : {lang::TXT_BTN_OPEN, lang::TXT_BTN_EXPORT, lang::TXT_BTN_SAVEAS,
                                lang::TXT_BTN_PRINT}) {
            const QString word = lang::text(id, edition);
            QTest::addRow("%s %s list", lang::editionName(edition), lang::textIdName(id))
                << word << QSize(70, 40);
            if (ToolbarPictures::hasWideStart(edition))
                QTest::addRow("%s %s start", lang::editionName(edition), lang::textIdName(id))
                    << word << QSize(78, 40);
        }
    }
}

void TestToolbar::wordsFitTheirFields()
{
    QFETCH(QString, word);
    QFETCH(QSize, field);

    // fitWord chooses the line breaks and font for a word inside a field.
    const ToolbarPictures::WordLayout layout = ToolbarPictures::fitWord(word, field);
    // Joining the lines with single spaces must give back the word exactly. Breaks may only
    // replace spaces, and no text may be dropped or added.
    QCOMPARE(layout.lines.join(QLatin1Char(' ')), word);
    // Shrinking the font to fit has a floor of 9 pixels.
    QVERIFY2(layout.font.pixelSize() >= 9, "too small to read");
    const QFontMetrics metrics(layout.font);
    // The line count times the font's line height must fit the field height; two lines in a
    // 40-high field allow a line height of at most 20.
    QVERIFY(metrics.height() * layout.lines.size() <= field.height());
    for (const QString& line : layout.lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= field.width() - 2 * ToolbarPictures::wordMargin,
                 qPrintable(line));
}

// The included moc file is needed because TestToolbar declares Q_OBJECT inside this .cpp file.
QTEST_MAIN(TestToolbar)
#include "test_toolbar.moc"

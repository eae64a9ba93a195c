/*
 * Checks the program's main window end to end, the way a user meets it: panel layout, tab order,
 * what each panel shows for a reading, closing with unsaved samples, printing, the help box and a
 * dark desktop theme. Each test builds a Window, which starts a MeterProgram and opens its
 * MainForm with recorded message boxes, a Save dialog that returns a set path, and a printer whose
 * pages fail. Readings go in through Window::append straight to the Recording, and the tests then
 * read the panels' widgets by object name, the SampleStore, the GraphSettings and the MeterLink's
 * state. Only the dark-theme test changes application-wide state, the palette and style, and it
 * puts both back when it ends.
 */
#include "disksync.h"
#include "fixeddialog.h"
#include "framebuilder.h"
#include "frmgraphshow.h"
#include "graphprinter.h"
#include "graphsettings.h"
#include "mainform.h"
#include "messageboxsink.h"
#include "meterlink.h"
#include "meterprogram.h"
#include "paintrecorder.h"
#include "picturebutton.h"
#include "ptypair.h"
#include "recording.h"
#include "samplestore.h"
#include "savedialog.h"
#include "statusfrm.h"
#include "tableshow.h"
#include "testclock.h"
#include "texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Serves as both message sink and yes/no question. It logs each call as "title|text" so a test can
// compare it with the lang texts joined by '|', and it answers every question with the answer
// field.
class RecordedQuestions : public MessageSink, public YesNoQuestion
{
public:
    void showMessage(const QString& title, const QString& text) override
    {
        messages << title + QLatin1Char('|') + text;
    }
    Answer askYesNo(const QString& title, const QString& text) override
    {
        questions << title + QLatin1Char('|') + text;
        // The answer is read at call time, so a test sets it before the close it drives; the
        // default No lets a close with samples end without saving.
        return answer;
    }
    QStringList messages;
    QStringList questions;
    Answer answer = Answer::no;
};

// A Save dialog that answers with a set path, empty (cancelled) unless set;
// the test sees that it was shown.
class ChosenPathDialog : public output::SaveDialog
{
public:
    void setTitle(const QString&) override {}
    // Each filter is kept, so a non-empty list shows that the dialog was shown; the closing test
    // expects exactly the report filter.
    void setFilter(const QString& filter) override { filters << filter; }
    // An empty path is taken as a cancelled dialog.
    QString showSave() override { return path; }
    QStringList filters;
    QString path;
};

// A printer that is set up or not; a page on it always fails.
class FailingPrinter : public graph::GraphPrinter
{
public:
    bool hasPrinter() const override { return present; }
    // Counts every page it is handed and always fails it; the print test expects the count to stay
    // 0 when present is false.
    bool printImage(const QImage&, QString*) override
    {
        ++pages;
        return false;
    }
    bool present = false;
    int pages = 0;
};

// The program's main window on a real pseudo-terminal, with the platform
// pieces recorded.
struct Window
{
    // folder: where the recovery file is kept, the program started in it;
    // empty: not started, the recording in memory only.
    explicit Window(const QString& folder = {})
        : meter({clock, format, folder, questions, questions, disk}), form(open(folder))
    {
    }
    // Feeds one reading to the recording, the path a received frame takes, so every panel is
    // driven without the serial line. The velocity is the first channel and the other three stay
    // fixed at 21.5, 4.5 and 0.12.
    void append(float velocity)
    {
        recording.takeFrame(FrameBuilder()
                                .channels(velocity, 21.5f, 4.5f, 0.12f)
                                .floatAt(2, velocity)
                                .byteAt(26, 0x81)
                                .reading());
    }
    // The program is started only with a folder; with an empty folder the recording stays in
    // memory, which the help test expects to see reported as having no recovery file.
    MainForm& open(const QString& folder)
    {
        if (!folder.isEmpty())
            meter.startUp();
        return meter.openWindow(dialog, opener, printer);
    }

    // Supplies the slave name that link.start opens, so the reception tests run over a real
    // pseudo-terminal.
    PtyPair line;
    TestClock clock;
    const output::OutputFormat format{lang::builtEdition(), output::CodePage::windows1252,
                                      QLatin1Char('.')};
    RecordedQuestions questions;
    ChosenPathDialog dialog;
    FixedOpenDialog opener;
    FailingPrinter printer;
    output::SystemDiskSync disk;
    // Members are built in declaration order: the constructor hands meter the clock, format,
    // questions and disk declared above it. Moving meter higher would pass it objects that have
    // not been built yet.
    MeterProgram meter;
    // These references bind after meter is built and stay valid only as long as meter lives.
    model::SampleStore& store = meter.store();
    graph::GraphSettings& settings = meter.settings();
    model::Recording& recording = meter.recording();
    meterlink::MeterLink& link = meter.link();
    // Bound last because open() uses meter, dialog, opener and printer, all of which must already
    // exist.
    MainForm& form;
};

} // namespace

// Each _data slot feeds rows to the test slot of the same name; QtTest runs that test once per
// row.
class TestMainForm : public QObject
{
    Q_OBJECT
private slots:
    void panelsTileTheWindow_data();
    void panelsTileTheWindow();
    void windowIsBorderlessAndTitled();
    void tabVisitsTheControlsInReadingOrder();
    void everyPanelShowsAnAcceptedFrame();
    void panelsFollowAFrameInOrder();
    void aRepeatedReadingRepaintsOnlyTheCount();
    void checkBoxRemovesAndRestoresItsTraceAtOnce();
    void fullStoreIsToldOnceWithoutBlocking();
    void filesAndPrintingLeaveReceptionInStep_data();
    void filesAndPrintingLeaveReceptionInStep();
    void closingEndsOnlyWhenTheSamplesAreSettled_data();
    void closingEndsOnlyWhenTheSamplesAreSettled();
    void printSaysWhetherAPrinterIsSetUp_data();
    void printSaysWhetherAPrinterIsSetUp();
    void helpKeyShowsVersionPortAndRecoveryFile_data();
    void helpKeyShowsVersionPortAndRecoveryFile();
    void darkDesktopThemeChangesNoPixel();
};

// The window is 917 by 669. The toolbar is 71 high, the display and the graph run from y 71 to 550
// (71 + 479), and the strip fills 550 to 669 (550 + 119). The graph ends at x 916 (194 + 722), one
// pixel short of 917. The two 29-wide buttons sit at x 848 and 880, 3 pixels apart.
void TestMainForm::panelsTileTheWindow_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("toolbar across the top") << "toolbar" << QRect(0, 0, 917, 71);
    QTest::newRow("meter display at the left") << "tableshow" << QRect(0, 71, 194, 479);
    QTest::newRow("graph one pixel short of the right edge")
        << "frmgraphshow" << QRect(194, 71, 722, 479);
    QTest::newRow("status strip 119 high") << "statusfrm" << QRect(0, 550, 917, 119);
    QTest::newRow("minimise button 5 px lower") << "toolmin" << QRect(848, 13, 29, 32);
    QTest::newRow("close button 5 px lower") << "toolclose" << QRect(880, 13, 29, 32);
}

void TestMainForm::panelsTileTheWindow()
{
    QFETCH(QString, panel);
    QFETCH(QRect, geometry);
    Window window;
    // Checked in every row, so a change in window size fails all of them.
    QCOMPARE(window.form.size(), QSize(917, 669));
    auto* widget = window.form.findChild<QWidget*>(panel);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
}

void TestMainForm::windowIsBorderlessAndTitled()
{
    Window window;
    QVERIFY(window.form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window.form.windowTitle(), QStringLiteral("METER"));
    QVERIFY(!window.form.windowIcon().isNull());
    // Created in this order: toolbar, meter display, status strip, graph.
    QStringList order;
    // children() lists in creation order; the isWidgetType filter drops non-widget children such
    // as the Timer1 timer.
    for (QObject* child : window.form.children())
        if (child->isWidgetType())
            order << child->objectName();
    QCOMPARE(order, (QStringList{"toolbar", "tableshow", "statusfrm", "frmgraphshow"}));
}

// Tab goes as the eye reads: the meter's keys, the toolbar, the graph's
// controls, then the strip row by row, and from the last back to the first.
void TestMainForm::tabVisitsTheControlsInReadingOrder()
{
    Window window;
    window.form.show();
    window.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    QStringList expected{"Image3",   "Image5",    "Image6", "Image1",        "Image2",
                         "Image7",   "open",      "export", "saveas",        "toolprint",
                         "toolmin",  "toolclose", "Combo1", "starttimetext", "NumberofAlltext",
                         "Picture1", "HScroll1"};
    // Each strip row adds its check box and three fields four numbers apart. Row 1, for example,
    // gives Check2, Text2, Text6, Text10.
    for (int row = 0; row < 4; ++row)
        expected << QStringLiteral("Check%1").arg(row + 1) << QStringLiteral("Text%1").arg(row + 1)
                 << QStringLiteral("Text%1").arg(row + 5) << QStringLiteral("Text%1").arg(row + 9);
    // The first control is repeated at the end so that the last Tab must wrap back to Image3.
    expected << expected.first();

    // Starting focus counts as the first visit, so the loop presses Tab one time fewer than the
    // list has entries.
    window.form.findChild<QWidget*>("Image3")->setFocus(Qt::TabFocusReason);
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // The range selector's field stands for the selector.
        if (focused->parentWidget() && focused->parentWidget()->objectName() == "Combo1")
            focused = focused->parentWidget();
        visited << focused->objectName();
    }
    QCOMPARE(visited, expected);
}

void TestMainForm::everyPanelShowsAnAcceptedFrame()
{
    Window window;
    // Two readings: the display and Text1 show the later 4.75, Text5 the smaller 3.2, and the
    // count shows 2.
    window.append(3.2f);
    window.append(4.75f);
    QCOMPARE(window.form.findChild<QLabel*>("FIRSTLABEL")->text(), QStringLiteral("4.75"));
    QCOMPARE(window.form.findChild<QLineEdit*>("Text1")->text(), QStringLiteral("4.75"));
    QCOMPARE(window.form.findChild<QLineEdit*>("Text5")->text(), QStringLiteral("3.2"));
    QCOMPARE(window.form.findChild<QLineEdit*>("NumberofAlltext")->text(), QStringLiteral("2"));
    // Switching the recording offline replaces the number with the two words OFF and LINE.
    window.recording.showOffline();
    QCOMPARE(window.form.findChild<QLabel*>("FIRSTLABEL")->text(), QStringLiteral("OFF"));
    QCOMPARE(window.form.findChild<QLabel*>("SECONDLABEL")->text(), QStringLiteral("LINE"));
}

void TestMainForm::panelsFollowAFrameInOrder()
{
    // What each panel sees of the others when it takes its turn: the display
    // before the sample is stored, the status strip after, the graph last.
    Window window;
    // The first reading goes in before the probes are connected, so the trace below records only
    // the second frame.
    window.append(3.5f);
    QStringList turns;
    auto* display = window.form.findChild<QLabel*>("FIRSTLABEL");
    auto* maximum = window.form.findChild<QLineEdit*>("Text1");
    auto* count = window.form.findChild<QLineEdit*>("NumberofAlltext");
    // Each probe records the store count and the two fields at the moment it fires, which shows
    // how far the frame has gone.
    const auto seen = [&](const QString& who) {
        turns << QStringLiteral("%1: stored %2, maximum %3, count %4")
                     .arg(who)
                     .arg(window.store.count())
                     .arg(maximum->text(), count->text());
    };
    // Using the widget as context drops the connection with the widget. frameShown fires before
    // the sample is stored, which is why the display line reads stored 1.
    QObject::connect(&window.recording, &model::Recording::frameShown, display,
                     [&] { seen(QStringLiteral("display ") + display->text()); });
    QObject::connect(maximum, &QLineEdit::textChanged, maximum, [&] { seen("status"); });
    // The count field changes last, once the store already holds 2.
    QObject::connect(count, &QLineEdit::textChanged, count, [&] { seen("graph"); });
    window.append(4.75f);
    QCOMPARE(turns, (QStringList{"display 4.75: stored 1, maximum 3.5, count 1",
                                 "status: stored 2, maximum 4.75, count 1",
                                 "graph: stored 2, maximum 4.75, count 2"}));
}

void TestMainForm::aRepeatedReadingRepaintsOnlyTheCount()
{
    Window window;
    // The clock's own ticks aside.
    window.form.findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    // Readings cycle through 3 to 9 (k % 7), so the later 4.25 changes neither extreme. The count
    // goes from 31 to 32.
    for (int k = 0; k < 30; ++k)
        window.append(3.0f + float(k % 7));
    window.append(4.25f);
    // Pending paints are flushed before the recorder starts watching, so only paints caused by the
    // repeated reading are counted.
    repaintChanged();
    PaintRecorder recorder;
    recorder.watchAll<QLabel>(&window.form);
    recorder.watchAll<QLineEdit>(&window.form);

    // The same reading again: the display, the extremes and the time labels
    // stay; only the sample count moves on.
    window.append(4.25f);
    repaintChanged();
    QCOMPARE(recorder.painted(), QStringList{"NumberofAlltext"});
}

void TestMainForm::checkBoxRemovesAndRestoresItsTraceAtOnce()
{
    Window window;
    // Fifty readings give the graph a trace long enough to leave pure green pixels in the plot
    // image.
    for (int k = 0; k < 50; ++k)
        window.append(3.0f + float(k % 7));
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    // Scans every pixel of the plot for exact (0, 255, 0); any antialiased shade does not count.
    const auto hasGreen = [&window] {
        const QImage image = window.form.frmgraphshow()->plotImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(0, 255, 0))
                    return true;
        return false;
    };
    QVERIFY(hasGreen());
    auto* temperature = window.form.findChild<QCheckBox*>(QStringLiteral("Check2"));
    // Check2 is tied to channelShown[1], the second channel (21.5 here). The check comes straight
    // after the click with no event wait, so the trace must change at once.
    QTest::mouseClick(temperature, Qt::LeftButton);
    QVERIFY(!window.settings.channelShown[1]);
    QVERIFY(!hasGreen());
    QTest::mouseClick(temperature, Qt::LeftButton);
    QVERIFY(window.settings.channelShown[1]);
    QVERIFY(hasGreen());
}

void TestMainForm::fullStoreIsToldOnceWithoutBlocking()
{
    Window window;
    const meterlink::ChannelValues values = FrameBuilder().channels(1, 2, 3, 4).reading().channels;
    // The store is filled straight to one short of capacity, bypassing the form, so a single frame
    // through the recording makes it full.
    for (int k = 1; k < model::SampleStore::capacity; ++k)
        window.store.appendSample(values);
    auto* notice = window.form.findChild<QLabel*>(QStringLiteral("LabelStoreFull"));
    QVERIFY(notice);
    QVERIFY(notice->isHidden());
    window.append(2.0f);
    QVERIFY(window.store.isFull());
    QVERIFY(!notice->isHidden());
    // The count of 50000 checked below equals capacity, since the loop stores capacity − 1 samples
    // and the frame adds one.
    QCOMPARE(notice->text(), lang::text(lang::TXT_STORE_FULL).arg(50000));
    // No question or message box is raised for the refused frame, so reception is not blocked
    // waiting on the user.
    window.append(3.0f); // ignored: the store is full
    QVERIFY(window.questions.messages.isEmpty());
    QCOMPARE(window.form.findChild<QLineEdit*>("NumberofAlltext")->text(), QStringLiteral("50000"));
}

void TestMainForm::filesAndPrintingLeaveReceptionInStep_data()
{
    QTest::addColumn<QString>("action"); // the toolbar button pressed
    QTest::addColumn<QString>("path");   // under the test's folder; empty: the dialog is cancelled
    QTest::addColumn<int>("messages");
    QTest::newRow("export written") << "export"
                                    << "samples.csv" << 0;
    QTest::newRow("export cancelled") << "export"
                                      << "" << 0;
    QTest::newRow("report written") << "saveas"
                                    << "samples.txt" << 0;
    // The missing subfolder is never created, so writing the report fails and one message follows.
    QTest::newRow("report failed, then told") << "saveas"
                                              << "missing/samples.txt" << 1;
    // The printer's present flag stays false, so the one message is the no-printer notice.
    QTest::newRow("print failed, then told") << "toolprint"
                                             << "" << 1;
}

// The file or the print kept the window busy: reception, on its own thread,
// stays in step and throws nothing away, whatever came of it.
void TestMainForm::filesAndPrintingLeaveReceptionInStep()
{
    QFETCH(QString, action);
    QFETCH(QString, path);
    QFETCH(int, messages);
    Window window;
    window.append(3.0f);
    QTemporaryDir dir;
    // An empty path leaves the dialog returning nothing, which counts as cancelled.
    window.dialog.path = path.isEmpty() ? QString() : dir.filePath(path);
    QVERIFY(window.link.start(window.line.slaveName()));
    // QTRY_COMPARE polls until the link's thread has opened the line and is receiving.
    QTRY_COMPARE(window.link.state(), meterlink::LinkState::Receiving);
    window.form.toolbar()->findChild<PictureButton*>(action)->click();
    // The spy is made after the click, so it counts state changes during the following 100 ms; the
    // state check after it covers the click itself.
    QSignalSpy states(&window.link, &meterlink::MeterLink::stateChanged);
    QTest::qWait(100);
    QCOMPARE(states.count(), 0);
    QCOMPARE(window.link.state(), meterlink::LinkState::Receiving);
    QCOMPARE(window.questions.messages.size(), messages);
}

namespace {

// none: the Save dialog is never shown; cancelled: it returns an empty path; failed: it returns a
// path under a folder that does not exist.
enum class Save { none, written, cancelled, failed };

} // namespace

// Registering the types lets QTest data columns hold them.
Q_DECLARE_METATYPE(Save)
using Answer = YesNoQuestion::Answer;
Q_DECLARE_METATYPE(Answer)

void TestMainForm::closingEndsOnlyWhenTheSamplesAreSettled_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Save>("save");
    QTest::addColumn<bool>("closes");
    // With 0 or 1 samples no question is asked (asked = samples > 1 below), so the answer given is
    // never used.
    QTest::newRow("empty store closes at once") << 0 << Answer::yes << Save::none << true;
    QTest::newRow("one sample draws no graph, no question")
        << 1 << Answer::yes << Save::none << true;
    QTest::newRow("two samples and No") << 2 << Answer::no << Save::none << true;
    QTest::newRow("Yes and the report written") << 2 << Answer::yes << Save::written << true;
    QTest::newRow("Yes and the Save dialog cancelled: the window stays")
        << 15 << Answer::yes << Save::cancelled << false;
    QTest::newRow("Yes and a save that fails: the window stays")
        << 15 << Answer::yes << Save::failed << false;
    QTest::newRow("Escape or the box closed: not now, the window stays")
        << 15 << Answer::notNow << Save::none << false;
}

void TestMainForm::closingEndsOnlyWhenTheSamplesAreSettled()
{
    QFETCH(int, samples);
    QFETCH(Answer, answer);
    QFETCH(Save, save);
    QFETCH(bool, closes);
    Window window;
    QSignalSpy settled(&window.form, &MainForm::recordingSettled);
    QTemporaryDir dir;
    if (save == Save::written)
        window.dialog.path = dir.filePath(QStringLiteral("report.txt"));
    if (save == Save::failed)
        window.dialog.path = dir.filePath(QStringLiteral("missing/report.txt"));
    QVERIFY(window.link.start(window.line.slaveName()));
    for (int k = 0; k < samples; ++k)
        window.append(1.0f + float(k));
    window.questions.answer = answer;
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));

    // close() returns whether the window accepted its close event. Refused closes must leave the
    // window shown and the link open.
    QCOMPARE(window.form.close(), closes);
    const bool asked = samples > 1;
    QCOMPARE(window.questions.questions.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(window.questions.questions.first(),
                 lang::text(lang::TXT_MSG_TITLE) + "|" + lang::text(lang::TXT_SAVE_QUESTION));
    // A filter is logged only when the Save dialog was shown, and then only the report filter.
    QCOMPARE(window.dialog.filters,
             save == Save::none ? QStringList{} : QStringList{lang::text(lang::TXT_REPORT_FILTER)});
    QCOMPARE(window.questions.messages.size(), save == Save::failed ? 1 : 0);
    // Closing never drops or adds samples, whatever the answer.
    QCOMPARE(window.store.count(), samples);
    QCOMPARE(window.form.isVisible(), !closes);
    // recordingSettled fires once, and only when the window really closes.
    QCOMPARE(settled.size(), closes ? 1 : 0);
    QCOMPARE(window.link.state() == meterlink::LinkState::Closed, closes);
    if (save == Save::written)
        QCOMPARE(QFile(window.dialog.path).size() > 0, true);
    if (closes)
        return;

    // Recording goes on; a second close answered No ends it.
    window.append(9.0f);
    window.questions.answer = Answer::no;
    QVERIFY(window.form.close());
    QCOMPARE(window.questions.questions.size(), 2);
    QCOMPARE(window.store.count(), samples + 1);
    QCOMPARE(settled.size(), 1);
    QCOMPARE(window.link.state(), meterlink::LinkState::Closed);
}

void TestMainForm::printSaysWhetherAPrinterIsSetUp_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("pages");
    QTest::newRow("no printer set up: how to add one, nothing printed")
        << false << lang::text(lang::TXT_NO_PRINTER) << 0;
    QTest::newRow("a printer that fails: the printer error")
        << true << lang::text(lang::TXT_PRINT_ERROR) << 1;
}

void TestMainForm::printSaysWhetherAPrinterIsSetUp()
{
    QFETCH(bool, present);
    QFETCH(QString, message);
    QFETCH(int, pages);
    Window window;
    window.printer.present = present;
    // Called directly rather than through the toolbar, so only the print path runs. Exactly one
    // message appears, and a page is attempted only when a printer is present.
    window.form.printGraph();
    QCOMPARE(window.questions.messages,
             QStringList{lang::text(lang::TXT_PRINT_TITLE) + QLatin1Char('|') + message});
    QCOMPARE(window.printer.pages, pages);
}

void TestMainForm::helpKeyShowsVersionPortAndRecoveryFile_data()
{
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<bool>("kept"); // the recording is kept in a recovery file
    QTest::newRow("port open, recording kept in a file") << true << true;
    QTest::newRow("no port, recording in memory only") << false << false;
}

void TestMainForm::helpKeyShowsVersionPortAndRecoveryFile()
{
    QFETCH(bool, portOpen);
    QFETCH(bool, kept);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The data folder sits inside the temporary folder and is not created here; with kept false
    // the empty string leaves the program not started.
    const QString data = kept ? QDir(folder.path()).filePath(QStringLiteral("data")) : QString();
    Window window(data);
    // Slot 1 is the recovery file the help text is expected to name.
    const QString recoveryPath = kept ? RecordingGuard::slotPath(data, 1) : QString();
    if (portOpen)
        QVERIFY(window.link.start(window.line.slaveName()));
    const QString port = portOpen ? window.line.slaveName() : lang::text(lang::TXT_ABOUT_NO_PORT);
    window.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&window.form));

    // The platform's help key sequence opens the box. Its text takes the toolbar title, the
    // version, the port and the recovery path, in that order.
    QTest::keySequence(&window.form, QKeySequence::HelpContents);
    const QString expected =
        lang::text(lang::TXT_ABOUT_TITLE) + QLatin1Char('|') +
        lang::text(lang::TXT_ABOUT_TEXT)
            .arg(lang::text(lang::TXT_TOOLBAR_TITLE), QStringLiteral(METER_VERSION), port,
                 recoveryPath.isEmpty() ? lang::text(lang::TXT_ABOUT_NO_RECOVERY_FILE)
                                        : recoveryPath);
    QCOMPARE(window.questions.messages, QStringList{expected});

    // The strip names the port while the pointer rests on it, and follows the link.
    QCOMPARE(window.form.statusfrm()->toolTip(), lang::text(lang::TXT_TIP_PORT).arg(port));
    // After shutdown the tooltip falls back to the no-port text, so the strip follows the link's
    // state.
    window.link.shutdown();
    QCOMPARE(window.form.statusfrm()->toolTip(),
             lang::text(lang::TXT_TIP_PORT).arg(lang::text(lang::TXT_ABOUT_NO_PORT)));
}

// Under a dark desktop theme the window looks exactly as under a light one:
// its panels are light, so their captions, numbers and fields stay dark.
void TestMainForm::darkDesktopThemeChangesNoPixel()
{
    const QPalette desktop = QApplication::palette();
    const QString desktopStyle = QApplication::style()->name();
    // The guard restores style and palette even when a failed check returns early, so later tests
    // see the desktop's look.
    const auto restore = qScopeGuard([&] {
        QApplication::setStyle(desktopStyle);
        QApplication::setPalette(desktop);
    });
    // Both pictures use Fusion, so only the palette differs between them.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QPalette dark(QColor(53, 53, 53), QColor(42, 42, 42));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Base, QColor(25, 25, 25));

    // A fresh window is built under each palette, with the same readings and the clock stopped, so
    // the two sets of grabs differ only by palette.
    const auto picture = [](const QPalette& palette) {
        QApplication::setPalette(palette);
        Window window;
        for (int k = 0; k < 40; ++k)
            window.append(3.0f + float(k % 7));
        window.form.findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
        QList<QPair<QString, QImage>> parts;
        // findChildren returns the same order for both windows, because they are built the same
        // way; the comparison below pairs grabs by index.
        for (QWidget* widget : window.form.findChildren<QWidget*>())
            if (widget->isVisibleTo(&window.form))
                parts.append({widget->objectName(), widget->grab().toImage()});
        parts.append({QStringLiteral("mainform"), window.form.grab().toImage()});
        return parts;
    };
    const auto light = picture(QApplication::style()->standardPalette());
    const auto darkened = picture(dark);
    QCOMPARE(darkened.size(), light.size());
    for (int i = 0; i < light.size(); ++i)
        QVERIFY2(darkened[i].second == light[i].second,
                 qPrintable(light[i].first + QStringLiteral(" looks different")));

    // And the graph's captions and numbers are dark on its light grey.
    QApplication::setPalette(dark);
    Window window;
    const QImage graph = window.form.frmgraphshow()->grab().toImage();
    for (const QLabel* label : window.form.frmgraphshow()->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window.form) || label->text().trimmed().isEmpty())
            continue;
        const QRect area = label->geometry();
        // The label's top-left pixel is taken as its background. The darkest pixel inside the
        // label must be more than 150 grey levels below it: a background at 211 needs some pixel
        // darker than 61.
        const QColor background = graph.pixelColor(area.topLeft());
        int darkest = 255;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                darkest = std::min(darkest, qGray(graph.pixel(x, y)));
        QVERIFY2(qGray(background.rgb()) - darkest > 150, qPrintable(label->objectName()));
    }
}

// Creates the QApplication the widget tests need and runs every private slot.
QTEST_MAIN(TestMainForm)
#include "test_mainform.moc"

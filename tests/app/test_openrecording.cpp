// Opening a recording from a file while the meter records: OPEN, the
// desktop's Open key and a dropped file reach one path; the file's samples
// show in a viewer window of their own, a file that cannot be read whole is
// told, and the live recording, its reception and its recovery file go on
// as if nothing had been opened.
#include "csvexport.h"
#include "disksync.h"
#include "fixeddialog.h"
#include "framebuilder.h"
#include "frmgraphshow.h"
#include "mainform.h"
#include "messageboxsink.h"
#include "meterlink.h"
#include "meterprogram.h"
#include "noprinter.h"
#include "ptypair.h"
#include "rangetable.h"
#include "recording.h"
#include "recordingguard.h"
#include "recordingview.h"
#include "recordingviewer.h"
#include "samplestore.h"
#include "statusfrm.h"
#include "testclock.h"
#include "texts.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUrl>
#include <QtTest>

using lang::Edition;
using output::CodePage;

// Registers both types so the data functions can carry them in columns and QFETCH can read them
// back.
Q_DECLARE_METATYPE(lang::Edition)
Q_DECLARE_METATYPE(output::CodePage)

namespace {

// Stands in for the user. Every message and question text is kept in order and every question is
// answered without showing a box, so tests can check what was told and asked.
class RecordedMessages : public MessageSink, public YesNoQuestion
{
public:
    // The title is dropped; only the text is kept.
    void showMessage(const QString&, const QString& text) override { messages << text; }
    Answer askYesNo(const QString&, const QString& text) override
    {
        questions << text;
        // Every question is answered No, whatever it asks.
        return Answer::no;
    }
    QStringList messages;
    QStringList questions;
};

// The program's main window of an edition on a real pseudo-terminal, the
// recording kept in a recovery file in folder when one is given, for a user
// who writes decimals with separator.
struct Window
{
    // Members are built in declaration order, not in the order listed here. So format, clock,
    // messages and disk exist before meter takes them, and meter exists before open fills form;
    // moving a field would hand meter an unbuilt one.
    explicit Window(Edition edition = lang::builtEdition(), const QString& folder = {},
                    QChar separator = QLatin1Char('.'))
        : format{edition, CodePage::windows1252, separator},
          meter({clock, format, folder, messages, messages, disk}), form(open(folder))
    {
    }
    // startUp runs only when a folder is given, before the window opens. Without a folder, the
    // window opens with startUp never called.
    MainForm& open(const QString& folder)
    {
        if (!folder.isEmpty())
            meter.startUp();
        return meter.openWindow(saver, opener, printer);
    }
    // Puts one frame straight into the recording, bypassing the pseudo-terminal. The first channel
    // takes velocity and the other three are fixed.
    void append(float velocity)
    {
        meter.recording().takeFrame(
            FrameBuilder().channels(velocity, 21.5f, 4.5f, 0.12f).byteAt(26, 0x81).reading());
    }

    // Declared first, so it is built before and destroyed after every other member, the meter
    // among them.
    PtyPair line;
    TestClock clock;
    output::OutputFormat format;
    RecordedMessages messages;
    FixedDialog saver;
    FixedOpenDialog opener;
    NoPrinter printer;
    output::SystemDiskSync disk;
    MeterProgram meter;
    // A reference to what openWindow returned, so it is valid only while meter is.
    MainForm& form;
};

// The dates and times a user of the edition sees.
std::pair<QString, QString> dateAndTime(Edition edition, int k)
{
    // The seconds are k modulo 60, padded to two digits. k = 5 gives "05" and k = 61 gives "01",
    // so times repeat every 60 samples.
    const QString second = QStringLiteral("%1").arg(k % 60, 2, 10, QLatin1Char('0'));
    if (edition == Edition::English)
        return {QStringLiteral("12/24/2010"), QStringLiteral("10:31:%1 AM").arg(second)};
    return {QStringLiteral("24.12.2010"), QStringLiteral("10:31:%1").arg(second)};
}

// Writes samples of varied values through EXPORT of the edition, into path.
void exportRecording(model::SampleStore& store, int samples, Edition edition, CodePage codePage,
                     const QString& path)
{
    // Emptied first, so the store holds samples 1 to samples and nothing else.
    store.initialiseStore();
    for (int k = 1; k <= samples; ++k) {
        const auto [date, time] = dateAndTime(edition, k);
        // The first channel wraps every 97 samples, the second every 11, the third grows with k
        // and the fourth is always 0.38. For example, k = 98 gives {0.05, 20.5, 0.98, 0.38}.
        store.restoreSample({0.05 * (k % 97), 18.0 + 0.25 * (k % 11), 0.01 * k, 0.38}, date, time);
    }
    // The dialog answers with path without a user.
    FixedDialog dialog(path);
    const output::OutputResult result =
        output::exportCsv(store, dialog, output::OutputFormat{edition, codePage, QLatin1Char('.')});
    // A failing QCOMPARE returns only from this helper. The caller goes on, and its later checks
    // on the file fail.
    QCOMPARE(result.status, output::OutputResult::written);
}

// A recording exported by exportRecording as name (which may hold folders)
// in a folder of its own; written holds what was exported.
struct ExportedFile
{
    // Declared before path, which is built from it. Removing the folder with the object takes the
    // file with it.
    QTemporaryDir dir;
    QString path;
    TestClock clock;
    // Declared after clock, which it is built with.
    model::SampleStore written{clock};

    ExportedFile(const QString& name, int samples, Edition edition = lang::builtEdition(),
                 CodePage codePage = CodePage::windows1252)
        : path(dir.filePath(name))
    {
        // Creates any folders the name holds, such as the nested ones in
        // longNamesShowWholeInTheFileColumn.
        QDir().mkpath(QFileInfo(path).path());
        exportRecording(written, samples, edition, codePage, path);
    }
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // Gives an empty array when the file cannot be opened. A missing path or a folder then
    // compares as empty rather than stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncate so that nothing an earlier write left behind stays after the new bytes.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString editionFileName(Edition edition)
{
    // The edition's name in lower case, used in the names of the saved pictures.
    return QString::fromLatin1(lang::editionName(edition)).toLower();
}

QString accessibleName(QWidget* widget)
{
    // The name a screen reader would read. It is empty when the widget has no accessible
    // interface.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

class TestOpenRecording : public QObject
{
    Q_OBJECT
private slots:
    void exportOfEveryEditionShowsEverySample_data();
    void exportOfEveryEditionShowsEverySample();
    void fileNotReadWholeIsToldAndOpensOnlyGoodRows_data();
    void fileNotReadWholeIsToldAndOpensOnlyGoodRows();
    void openKeyAndDialogReachTheOpenPath();
    void droppedDataNamesOneLocalFile_data();
    void droppedDataNamesOneLocalFile();
    void aDroppedFileOpensAndOtherDropsAreRefused();
    void liveRecordingAndItsRecoveryFileGoOnUntouched();
    void viewerControlsAreFocusableAndNamed();
    void viewerWritesNumbersWithTheUsersSeparator();
    void longNamesShowWholeInTheFileColumn();
    void viewersCloseWithoutQuestionsAndWithTheMainWindow();
    void everyEditionShowsTheButtonAndAViewer_data();
    void everyEditionShowsTheButtonAndAViewer();
};

void TestOpenRecording::exportOfEveryEditionShowsEverySample_data()
{
    QTest::addColumn<Edition>("fileEdition");
    QTest::addColumn<CodePage>("codePage");
    QTest::addColumn<Edition>("windowEdition");
    QTest::addColumn<int>("samples");
    // 250 samples reach past the 97 and 11 steps of exportRecording, so every value pattern
    // occurs.
    QTest::newRow("English export")
        << Edition::English << CodePage::windows1252 << Edition::English << 250;
    QTest::newRow("German export, umlauts in the header")
        << Edition::German << CodePage::windows1252 << Edition::German << 250;
    QTest::newRow("Turkish export in the Turkish code page")
        << Edition::Turkish << CodePage::windows1254 << Edition::Turkish << 250;
    // A file of one edition read by a window of another, with German dates and decimals.
    QTest::newRow("German export opened by the English edition")
        << Edition::German << CodePage::windows1252 << Edition::English << 3;
    QTest::newRow("a single sample")
        << Edition::English << CodePage::windows1252 << Edition::English << 1;
    // As many samples as the store can hold, so the viewer's store is exactly full.
    QTest::newRow("a full store") << Edition::English << CodePage::windows1252 << Edition::English
                                  << model::SampleStore::capacity;
}

void TestOpenRecording::exportOfEveryEditionShowsEverySample()
{
    QFETCH(Edition, fileEdition);
    QFETCH(CodePage, codePage);
    QFETCH(Edition, windowEdition);
    QFETCH(int, samples);
    const ExportedFile file(QStringLiteral("recording.csv"), samples, fileEdition, codePage);
    const QString& path = file.path;
    // Kept so the test can show at the end that opening wrote nothing to the file.
    const QByteArray bytes = readAll(path);

    Window window(windowEdition);
    // Gives the new viewer, or null when nothing opened.
    RecordingViewer* viewer = window.form.openRecordingFile(path);
    QVERIFY(viewer);
    QCOMPARE(window.messages.messages, QStringList());
    // The main window lists this one viewer and no other.
    QCOMPARE(window.form.viewers(), QList<RecordingViewer*>{viewer});
    QVERIFY(viewer->isVisible());
    // The title names the file only, not its folder.
    QCOMPARE(viewer->windowTitle(), QStringLiteral("recording.csv – METER"));

    const model::SampleStore& shown = viewer->store();
    QCOMPARE(shown.count(), samples);
    for (int k = 1; k <= samples; ++k) {
        const model::SampleRecord want = file.written.record(k);
        const model::SampleRecord got = shown.record(k);
        // The viewer numbers samples from 1, as the export did.
        QCOMPARE(got.number, k);
        // The export writes each value to the precision it keeps.
        for (model::Channel channel : model::allChannels)
            QVERIFY2(qAbs(got.value[channel] - want.value[channel]) < 1e-6,
                     qPrintable(QStringLiteral("sample %1 channel %2").arg(k).arg(channel)));
        // Dates and times are compared as text.
        QCOMPARE(got.date.toString(), want.date.toString());
        QCOMPARE(got.time.toString(), want.time.toString());
    }
    // The strip's extremes and the graph's count are the file's.
    for (model::Channel channel : {model::velocity, model::flow}) {
        // The fields are named Text followed by the channel's index plus one.
        const auto* maximum =
            viewer->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(channel + 1));
        // The field's text is read as a number and must equal the store's maximum for that
        // channel.
        QCOMPARE(maximum->text().toDouble(), shown.maxValue(channel));
    }
    // The count field shows the number of samples read, the same as the row's count.
    QCOMPARE(viewer->findChild<QLineEdit*>(QStringLiteral("NumberofAlltext"))->text(),
             QString::number(samples));
    // Shown in the smallest range that holds every value, not the live default.
    double largest = 0.0;
    for (int k = 1; k <= samples; ++k)
        for (model::Channel channel : model::allChannels)
            largest = std::max(largest, shown.value(k, channel));
    const double fullScale =
        viewer->findChild<QComboBox*>(QStringLiteral("Combo1"))->currentText().toDouble();
    // With 250 samples the largest value is 20.5 (18 + 0.25 × 10), so the chosen full scale must
    // be at least 20.5.
    QVERIFY2(fullScale >= largest, qPrintable(QString::number(fullScale)));
    // For each table entry, the entry is either no smaller than the chosen scale or too small to
    // hold the largest value. This means no smaller entry would also have done.
    for (const graph::RangeEntry& entry : graph::rangeTable())
        QVERIFY2(entry.fullScale >= fullScale || entry.fullScale < largest,
                 qPrintable(QStringLiteral("%1 holds %2 too").arg(entry.fullScale).arg(largest)));
    // The label shows the last sample's date and time, joined by one space.
    QCOMPARE(viewer->findChild<QLabel*>(QStringLiteral("last"))->text(),
             shown.record(samples).date.toString() + u' ' + shown.record(samples).time.toString());
    // The "partly" label exists only when part of the file was not read.
    QVERIFY(!viewer->findChild<QLabel*>(QStringLiteral("partly")));
    // Nothing of the file was written, and the main window has no sample.
    QCOMPARE(readAll(path), bytes);
    // Opening the file puts nothing into the live recording's store.
    QCOMPARE(window.meter.store().count(), 0);
}

void TestOpenRecording::fileNotReadWholeIsToldAndOpensOnlyGoodRows_data()
{
    QTest::addColumn<QString>("kind"); // how the file is spoilt
    QTest::addColumn<int>("shown");    // samples in the viewer; 0: no viewer
    QTest::addColumn<QString>("message");

    // The path is not known yet, so the expected message keeps %1 for it. In arg(file, "2"), %1 is
    // replaced by "%1" again and %2 by the line number; the path goes in at the comparison.
    const QString file = QStringLiteral("%1");
    const auto text = [](lang::TextId id) { return lang::text(id); };
    QTest::newRow("another program's text: no viewer")
        << "foreign" << 0 << text(lang::TXT_OPEN_NO_HEADER);
    // This kind matches no branch below, so nothing is written and the path stays empty.
    QTest::newRow("nothing at the path: no viewer")
        << "missing" << 0 << text(lang::TXT_OPEN_VANISHED);
    QTest::newRow("a folder: no viewer") << "folder" << 0 << text(lang::TXT_OPEN_FOLDER);
    QTest::newRow("the header alone: nothing to show")
        << "header" << 0 << text(lang::TXT_OPEN_NO_SAMPLES);
    QTest::newRow("the first sample spoilt: no viewer")
        << "first" << 0 << text(lang::TXT_OPEN_BAD_LINE).arg(file, QStringLiteral("2"));
    QTest::newRow("the fourth line spoilt: the two samples before it")
        << "fourth" << 2
        << text(lang::TXT_OPEN_BAD_LINE).arg(file, QStringLiteral("4")) + u' ' +
               text(lang::TXT_OPEN_SAMPLES_BEFORE).arg(2);
    QTest::newRow("cut off as it was written: the samples before the cut")
        << "cut" << 5
        << text(lang::TXT_OPEN_LINE_CUT).arg(file, QStringLiteral("7")) + u' ' +
               text(lang::TXT_OPEN_SAMPLES_BEFORE).arg(5);
}

void TestOpenRecording::fileNotReadWholeIsToldAndOpensOnlyGoodRows()
{
    QFETCH(QString, kind);
    QFETCH(int, shown);
    QFETCH(QString, message);
    const ExportedFile file(QStringLiteral("good.csv"), 6);
    const QString& good = file.path;
    // split keeps each line's '\r' and drops the '\n', and firstLines adds the '\n' back. The
    // first n lines therefore come out as the export wrote them.
    const QList<QByteArray> lines = readAll(good).split('\n');
    const auto firstLines = [&lines](int n) {
        QByteArray bytes;
        for (int i = 0; i < n; ++i)
            bytes += lines[i] + '\n';
        return bytes;
    };

    const QString path = file.dir.filePath(QStringLiteral("spoilt.csv"));
    if (kind == "foreign")
        writeFile(path, "[Desktop Entry]\r\nName=x\r\n");
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(path));
    else if (kind == "header")
        writeFile(path, firstLines(1));
    else if (kind == "first")
        writeFile(path, firstLines(1) + "1,oops\r\n" + firstLines(7).mid(firstLines(2).size()));
    else if (kind == "fourth")
        writeFile(path, firstLines(3) + "3,12/24/2010,x,1,2,3,4\r\n" + lines[4] + '\n');
    else if (kind == "cut")
        writeFile(path, firstLines(6) + lines[6].left(12));
    // For the missing and folder kinds this is empty, so the final check compares empty with
    // empty.
    const QByteArray bytes = readAll(path);

    Window window;
    // One live sample, so the main window's count can be seen to stay at 1.
    window.append(2.5f);
    RecordingViewer* viewer = window.form.openRecordingFile(path);
    // Exactly one message, with the path filled into %1 in native separators.
    QCOMPARE(window.messages.messages, QStringList{message.arg(QDir::toNativeSeparators(path))});
    // A viewer opens only when at least one good sample came before the spoilt line.
    QCOMPARE(viewer != nullptr, shown > 0);
    QCOMPARE(window.form.viewers().size(), shown > 0 ? 1 : 0);
    if (viewer) {
        QCOMPARE(viewer->store().count(), shown);
        for (int k = 1; k <= shown; ++k)
            QCOMPARE(viewer->store().value(k, model::temperature),
                     file.written.value(k, model::temperature));
        // The viewer says the rest is missing.
        auto* partly = viewer->findChild<QLabel*>(QStringLiteral("partly"));
        QVERIFY(partly);
        // The label names the line where reading stopped: 7 for the cut file, 4 for the spoilt
        // fourth line.
        QCOMPARE(partly->text(), lang::text(lang::TXT_VIEWER_PARTLY).arg(kind == "cut" ? 7 : 4));
    }
    // Nothing changed in the main window, nor in the file.
    QCOMPARE(window.meter.store().count(), 1);
    QCOMPARE(window.form.findChild<QLineEdit*>(QStringLiteral("NumberofAlltext"))->text(),
             QStringLiteral("1"));
    QCOMPARE(readAll(path), bytes);
}

void TestOpenRecording::openKeyAndDialogReachTheOpenPath()
{
    const ExportedFile file(QStringLiteral("keys.csv"), 12);
    const QString& path = file.path;

    Window window;
    window.form.show();
    window.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.form));

    // Cancelled: nothing opens, nothing is told.
    QTest::keySequence(&window.form, QKeySequence::Open);
    // shown counts each time the form asked the dialog. The title and filters are what the form
    // passed to it.
    QCOMPARE(window.opener.shown, 1);
    QCOMPARE(window.opener.title, lang::text(lang::TXT_OPEN_DIALOG_TITLE));
    QCOMPARE(window.opener.filters, (QStringList{lang::text(lang::TXT_OPEN_FILTER),
                                                 lang::text(lang::TXT_OPEN_ALL_FILES)}));
    // The first filter carries the csv pattern in parentheses, as Qt file dialogs expect.
    QVERIFY(window.opener.filters.first().contains(QLatin1String("(*.csv)")));
    QVERIFY(window.form.viewers().isEmpty());
    QVERIFY(window.messages.messages.isEmpty());

    // A file chosen opens in a viewer; a second one in another.
    window.opener.path = path;
    QTest::keySequence(&window.form, QKeySequence::Open);
    QCOMPARE(window.form.viewers().size(), 1);
    QCOMPARE(window.form.viewers().first()->store().count(), 12);
    // The viewer just opened may have taken activation, so the main window is activated again
    // before the click.
    window.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    QTest::mouseClick(window.form.findChild<QWidget*>(QStringLiteral("open")), Qt::LeftButton, {},
                      QPoint(20, 20));
    // Three showings: the cancelled key, the key that opened the first file, and the button.
    QCOMPARE(window.opener.shown, 3);
    QCOMPARE(window.form.viewers().size(), 2);
    QVERIFY(window.messages.messages.isEmpty());
}

void TestOpenRecording::droppedDataNamesOneLocalFile_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("file");
    // The path need not exist: the row expects it back as it is.
    const QUrl local = QUrl::fromLocalFile(QStringLiteral("/home/user/recording.csv"));
    QTest::newRow("one local file") << QList<QUrl>{local} << "/home/user/recording.csv";
    QTest::newRow("two local files")
        << QList<QUrl>{local, QUrl::fromLocalFile(QStringLiteral("/tmp/b.csv"))} << "";
    QTest::newRow("a web address")
        << QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.csv"))} << "";
    // With no URL, the data carries the path only as plain text, and that is expected to give no
    // file.
    QTest::newRow("no address at all") << QList<QUrl>{} << "";
}

void TestOpenRecording::droppedDataNamesOneLocalFile()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, file);
    QMimeData data;
    if (urls.isEmpty())
        data.setText(QStringLiteral("/home/user/recording.csv"));
    else
        data.setUrls(urls);
    // One local file URL gives its path. Two files, a web address or plain text give an empty
    // string.
    QCOMPARE(droppedFile(data), file);
}

void TestOpenRecording::aDroppedFileOpensAndOtherDropsAreRefused()
{
    const ExportedFile file(QStringLiteral("dropped.csv"), 30);
    const QString& path = file.path;

    Window window;
    QVERIFY(window.form.acceptDrops());
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    const auto drop = [&window](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        // A point inside the shown window.
        const QPoint at(450, 300);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window.form, &enter);
        // A window that refuses the enter gets no drop, as on a desktop.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window.form, &dropped);
        return dropped.isAccepted();
    };

    // The same file named twice still counts as two files and is refused.
    QVERIFY(!drop({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
    QVERIFY(!drop({QUrl(QStringLiteral("https://example.org/dropped.csv"))}));
    QVERIFY(drop({QUrl::fromLocalFile(path)}));
    // Opened once the drop is over.
    QTRY_COMPARE(window.form.viewers().size(), 1);
    QCOMPARE(window.form.viewers().first()->store().count(), 30);
    // A drop opens the file without showing the dialog.
    QCOMPARE(window.opener.shown, 0);
    QVERIFY(window.messages.messages.isEmpty());
}

// The recovery file of the live recording is itself a recording that can be
// looked at: opening it reads it and leaves it, the reception and the
// recording as they were, and they go on.
void TestOpenRecording::liveRecordingAndItsRecoveryFileGoOnUntouched()
{
    QTemporaryDir folder;
    const QString data = QDir(folder.path()).filePath(QStringLiteral("data"));
    // With a folder given, Window calls startUp, which sets up the recovery file under data.
    Window window(lang::builtEdition(), data);
    const QString recovery = window.meter.guard().recoveryPath();
    QVERIFY(!recovery.isEmpty());
    // Reception starts on the pseudo-terminal's slave end, so the link is live while the file is
    // opened.
    QVERIFY(window.meter.link().start(window.line.slaveName()));
    QTRY_COMPARE(window.meter.link().state(), meterlink::LinkState::Receiving);
    // Created once Receiving is reached, so it counts only the state changes that come after.
    QSignalSpy states(&window.meter.link(), &meterlink::MeterLink::stateChanged);
    for (int k = 0; k < 5; ++k)
        window.append(1.0f + float(k));
    // Written out now, so the recovery file holds the five samples before it is opened.
    window.meter.guard().flush();
    const QByteArray kept = readAll(recovery);
    // The modification time is kept as well, so a rewrite with the same bytes would still show.
    const QDateTime keptAt = QFileInfo(recovery).lastModified();
    QVERIFY(!kept.isEmpty());

    RecordingViewer* viewer = window.form.openRecordingFile(recovery);
    QVERIFY(viewer);
    QCOMPARE(viewer->store().count(), 5);
    QCOMPARE(readAll(recovery), kept);
    QCOMPARE(QFileInfo(recovery).lastModified(), keptAt);
    QCOMPARE(window.meter.guard().recoveryPath(), recovery);
    // An empty reason means the recording is still protected by its recovery file.
    QVERIFY(window.meter.guard().unprotectedReason().isEmpty());

    // The recording goes on beside the viewer; the viewer keeps the file's.
    for (int k = 0; k < 4; ++k)
        window.append(7.0f);
    // The five earlier samples and the four just added.
    QCOMPARE(window.meter.store().count(), 9);
    QCOMPARE(window.form.findChild<QLineEdit*>(QStringLiteral("NumberofAlltext"))->text(),
             QStringLiteral("9"));
    QCOMPARE(viewer->store().count(), 5);
    QCOMPARE(viewer->findChild<QLineEdit*>(QStringLiteral("NumberofAlltext"))->text(),
             QStringLiteral("5"));
    window.meter.guard().flush();
    const QByteArray grown = readAll(recovery);
    QVERIFY(grown.startsWith(kept));
    // Four more lines, one per new sample, follow the bytes kept before.
    QCOMPARE(grown.count('\n'), kept.count('\n') + 4);
    // Closing the viewer changes nothing of it either.
    viewer->close();
    // Waits for the viewer to leave the list once closed.
    QTRY_VERIFY(window.form.viewers().isEmpty());
    QCOMPARE(readAll(recovery), grown);
    QCOMPARE(window.meter.link().state(), meterlink::LinkState::Receiving);
    // The spy saw no state change from the first opening to here.
    QCOMPARE(states.count(), 0);
    QVERIFY(window.messages.messages.isEmpty());
}

// The read-out and the figures of a stretch are written as the main
// window writes them: with the user's decimal separator, not the locale's.
void TestOpenRecording::viewerWritesNumbersWithTheUsersSeparator()
{
    const ExportedFile file(QStringLiteral("comma.csv"), 40);
    const QString& path = file.path;
    // This user writes decimals with a comma.
    Window window(lang::builtEdition(), {}, QLatin1Char(','));
    RecordingViewer* viewer = window.form.openRecordingFile(path);
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    auto* plot = viewer->findChild<QWidget*>(QStringLiteral("Picture1"));
    QTest::keyClick(plot, Qt::Key_Left);
    QTest::keyClick(plot, Qt::Key_Left, Qt::ShiftModifier);
    // Every sample's area is 0.38.
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(plot);
    // The spaces on both sides make the check match the value 0,38 as a whole number, not the end
    // of a longer one.
    QVERIFY2(chart->text(QAccessible::Description).contains(QStringLiteral(" 0,38 ")),
             qPrintable(chart->text(QAccessible::Description)));
    auto* table = viewer->findChild<QTableWidget*>(QStringLiteral("StretchTable"));
    QVERIFY(table && table->isVisible());
    // Every exported sample has 0.38 as its fourth value, so this cell shows it with a comma.
    QCOMPARE(table->item(2, 3)->text(), QStringLiteral("0,38"));
}

// A kept recording's name has no space, and no line may break between a
// hyphen and a digit: the file column still shows it and its folder whole,
// inside the column, and they copy as they are.
void TestOpenRecording::longNamesShowWholeInTheFileColumn()
{
    // No spaces, and hyphens followed by digits, so the text has no ordinary place to break.
    const QString name = QStringLiteral("recording-2026-12-14-132437-2.csv");
    const ExportedFile file("measurements-2026-12-14/hall-3/duct-12/" + name, 5);
    const QString folder = QFileInfo(file.path).path();
    Window window(lang::builtEdition());
    RecordingViewer* viewer = window.form.openRecordingFile(file.path);
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    const auto* column = viewer->findChild<QWidget*>(QStringLiteral("filecolumn"));
    // The file name and its folder get the same checks, the folder in native separators.
    for (const auto& [object, shown] :
         {std::pair{"filename", name}, std::pair{"folder", QDir::toNativeSeparators(folder)}}) {
        const auto* field = viewer->findChild<QTextEdit*>(QLatin1String(object));
        QVERIFY(field);
        QCOMPARE(field->toPlainText(), shown);
        QCOMPARE(field->accessibleName(), shown);
        // The field must lie inside the column's area.
        QVERIFY(column->rect().contains(field->geometry()));
        // The text must need no more width or height than the field has, so all of it shows
        // without scrolling.
        QVERIFY2(field->document()->idealWidth() <= field->width(),
                 qPrintable(QStringLiteral("%1 wide in %2")
                                .arg(field->document()->idealWidth())
                                .arg(field->width())));
        QVERIFY(field->document()->size().height() <= field->height());
    }
}

void TestOpenRecording::viewerControlsAreFocusableAndNamed()
{
    const ExportedFile file(QStringLiteral("named.csv"), 40);
    const QString& path = file.path;
    Window window;
    RecordingViewer* viewer = window.form.openRecordingFile(path);
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));

    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(viewer);
    QVERIFY(frame);
    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(frame->text(QAccessible::Name), viewer->windowTitle());

    // Every control Tab reaches has a name, and Tab goes round them inside
    // the viewer: the graph's, then the strip's.
    QList<QWidget*> controls;
    // Collects the controls Tab can reach: visible, taking Tab focus, and with no focus proxy, so
    // each control counts once.
    for (QWidget* widget : viewer->findChildren<QWidget*>())
        if (widget->isVisibleTo(viewer) && (widget->focusPolicy() & Qt::TabFocus) &&
            !widget->focusProxy())
            controls << widget;
    // At least five graph controls and sixteen strip controls.
    QVERIFY(controls.size() >= 5 + 16);
    for (QWidget* control : controls)
        QVERIFY2(!accessibleName(control).trimmed().isEmpty(), qPrintable(control->objectName()));
    // Controls from the graph and from the strip must all be among the ones Tab reaches.
    for (const char* name : {"Combo1", "HScroll1", "Check1", "Text1", "Check4", "Text12"}) {
        auto* control = viewer->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(control && controls.contains(control), name);
    }
    QCOMPARE(accessibleName(viewer->findChild<QWidget*>(QStringLiteral("Check1"))),
             lang::text(lang::TXT_ACC_VELOCITY));

    viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    viewer->findChild<QWidget*>(QStringLiteral("Check1"))->setFocus(Qt::TabFocusReason);
    // Presses Tab once for each control, so focus goes round the whole list; each time it must
    // stay inside the viewer.
    for (int i = 0; i < controls.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(viewer->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(QApplication::focusWidget()->objectName()));
    }
    // The strip shows no PC clock over a finished recording.
    QVERIFY(!viewer->findChild<QLabel*>(QStringLiteral("Label5"))->isVisible());
    QVERIFY(!viewer->findChild<QLabel*>(QStringLiteral("Label6"))->isVisible());
}

void TestOpenRecording::viewersCloseWithoutQuestionsAndWithTheMainWindow()
{
    const ExportedFile file(QStringLiteral("closing.csv"), 20);
    const QString& path = file.path;
    Window window;
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    // A QPointer turns null when its viewer is deleted, which lets the test see each viewer go.
    QPointer<RecordingViewer> first = window.form.openRecordingFile(path);
    QPointer<RecordingViewer> second = window.form.openRecordingFile(path);
    QPointer<RecordingViewer> third = window.form.openRecordingFile(path);
    QVERIFY(first && second && third);
    QCOMPARE(window.form.viewers().size(), 3);

    // The desktop's Close key closes a viewer, asking nothing.
    first->activateWindow();
    // Waits until the first viewer is active, so the Close key reaches it.
    QTRY_COMPARE(QApplication::activeWindow(), first.data());
    QTest::keySequence(first, QKeySequence::Close);
    // Waits for the closed viewer to be deleted.
    QTRY_VERIFY(!first);
    QVERIFY(window.messages.questions.isEmpty());
    QVERIFY(window.form.isVisible());

    // Closing the main window closes the others.
    for (int k = 0; k < 3; ++k)
        window.append(1.0f + float(k));
    // The live samples make the main window ask its question on close. The answer is No, yet
    // close() still returns true.
    QVERIFY(window.form.close());
    QCOMPARE(window.messages.questions.size(), 1); // the main window's own question
    // Waits for both remaining viewers to be deleted after the main window closes.
    QTRY_VERIFY(!second && !third);
}

void TestOpenRecording::everyEditionShowsTheButtonAndAViewer_data()
{
    QTest::addColumn<Edition>("edition");
    // One row per edition, each named after its edition.
    for (Edition edition : lang::allEditions)
        QTest::newRow(lang::editionName(edition)) << edition;
}

// Pictures for reviewers: the main window with OPEN, and a viewer over a
// file whose last line is spoilt, in the edition.
void TestOpenRecording::everyEditionShowsTheButtonAndAViewer()
{
    QFETCH(Edition, edition);
    // A file name with a space; the Turkish edition exports in its own code page.
    const ExportedFile file(QStringLiteral("Messung 1.csv"), 400, edition,
                            edition == Edition::Turkish ? CodePage::windows1254
                                                        : CodePage::windows1252);
    const QString& path = file.path;
    QFile spoilt(path);
    QVERIFY(spoilt.open(QIODevice::Append));
    // An incomplete line with no line end. Reading keeps the 400 whole samples and tells one
    // message.
    spoilt.write("401,24.12");
    spoilt.close();

    Window window(edition);
    // Sixty live samples, so the main window's picture has data in it.
    for (int k = 0; k < 60; ++k)
        window.append(3.0f + float(k % 7));
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    RecordingViewer* viewer = window.form.openRecordingFile(path);
    QVERIFY(viewer);
    QCOMPARE(viewer->store().count(), 400);
    QCOMPARE(window.messages.messages.size(), 1);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QCOMPARE(viewer->windowTitle(),
             lang::text(lang::TXT_VIEWER_TITLE, edition)
                 .arg(QStringLiteral("Messung 1.csv"), lang::text(lang::TXT_MAIN_TITLE, edition)));
    // Every caption of the file column shows whole.
    for (const QLabel* label : viewer->findChildren<QLabel*>())
        if (label->parentWidget()->objectName() == QLatin1String("filecolumn"))
            QVERIFY2(label->sizeHint().width() <= label->width() || label->wordWrap(),
                     qPrintable(label->text()));

    // The folder is given by the build through METER_ARTIFACTS_DIR, and the pictures are saved
    // into it.
    const QDir artifacts(QStringLiteral(METER_ARTIFACTS_DIR));
    const QString name = editionFileName(edition);
    QVERIFY(
        window.form.grab().save(artifacts.filePath(QStringLiteral("open-main-%1.png").arg(name))));
    QVERIFY(
        viewer->grab().save(artifacts.filePath(QStringLiteral("open-viewer-%1.png").arg(name))));
}

QTEST_MAIN(TestOpenRecording)
#include "test_openrecording.moc"

// A recording kept on disk, from the start of one run to the start of the
// next: the program (MeterProgram) on real files in a folder of the test's,
// with its main window.
#include "csvexport.h"
#include "disksync.h"
#include "encodedlinefile.h"
#include "fixeddialog.h"
#include "framebuilder.h"
#include "graphprinter.h"
#include "mainform.h"
#include "messageboxsink.h"
#include "meterprogram.h"
#include "noprinter.h"
#include "picturebutton.h"
#include "recording.h"
#include "recordingguard.h"
#include "recordingviewer.h"
#include "recoveredrecording.h"
#include "recoverystart.h"
#include "samplestore.h"
#include "savedialog.h"
#include "testclock.h"
#include "texts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written. Opening WriteOnly drops any earlier
// content.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// This run's format: the built edition, the Western code page.
output::OutputFormat runFormat()
{
    // The program and the reference exports both use this format, so the recovery file and an
    // export of the same store encode alike.
    return {lang::builtEdition(), output::CodePage::windows1252, QLatin1Char('.')};
}

// What EXPORT writes for the store.
QByteArray exportBytes(const model::SampleStore& store, const QString& path)
{
    // Writes through EncodedLineFile and reads the file back after commit. Any failure gives an
    // empty array, which no real recording compares equal to.
    output::EncodedLineFile file(runFormat().codePage);
    if (!file.open(path))
        return {};
    output::writeCsv(file, store, runFormat().edition);
    return file.commit() ? readAll(path) : QByteArray();
}

meterlink::MeterReading frameOf(int k)
{
    // The values depend on k, so neighbouring samples differ: the first channel steps by 0.001 and
    // wraps every 9000, and the second steps by 0.1 and wraps every 50. For example, k = 3 gives
    // 0.503 and 20.3. The last two channels stay fixed.
    return FrameBuilder()
        .channels(0.5f + 0.001f * float(k % 9000), 20.0f + 0.1f * float(k % 50), 3.25f, 0.38f)
        .reading();
}

// The recovery file a run that recorded `samples` samples left behind.
QByteArray recordingBytes(int samples, const QString& folder)
{
    // The store takes each sample's time from TestClock, so a sample carries whatever clock.time
    // holds when it is appended.
    TestClock clock;
    model::SampleStore store(clock);
    store.initialiseStore();
    for (int k = 1; k <= samples; ++k) {
        // Minutes and seconds come from k, zero-padded: k = 1 gives 10:00:01 AM and k = 75 gives
        // 10:01:15 AM. The hour never changes, so k = 3600 comes back round to 10:00:00 AM.
        clock.time = QStringLiteral("10:%1:%2 AM")
                         .arg(k / 60 % 60, 2, 10, QLatin1Char('0'))
                         .arg(k % 60, 2, 10, QLatin1Char('0'));
        store.appendSample(frameOf(k).channels);
    }
    // A recovery file is expected to match the CSV export byte for byte, so a left-behind file is
    // made by exporting a store.
    return exportBytes(store, QDir(folder).filePath(QStringLiteral("left-behind.csv")));
}

// Questions answered by the test; a question may also run something while it
// is open, as a signal does.
class ScriptedQuestions : public MessageSink, public YesNoQuestion
{
public:
    // Each message is kept as title|text, the form the tests build their expected lists in.
    void showMessage(const QString& title, const QString& text) override
    {
        messages << title + QLatin1Char('|') + text;
    }
    // whileAsked runs before the answer is given, so a test can act while the box would be open.
    // Answers then come from script in order, and from answer once script is empty.
    Answer askYesNo(const QString& title, const QString& text) override
    {
        questions << title + QLatin1Char('|') + text;
        if (whileAsked)
            whileAsked();
        if (!script.isEmpty())
            return script.takeFirst();
        return answer ? Answer::yes : Answer::no;
    }
    QStringList messages;
    QStringList questions;
    QList<Answer> script; // the first answers, in order; then answer
    bool answer = true;
    std::function<void()> whileAsked;
};

// The system's own syncs, on the writer thread. Once delayMs is set, each
// data sync is held up that long first, as a slow disk holds it; once refusal
// is set, each is refused with it, as a failing disk refuses it.
class SlowDiskSync : public output::SystemDiskSync
{
public:
    std::atomic<int> delayMs{0};
    std::atomic<bool> refused{false};
    std::atomic<bool> syncing{false};  // a held-up sync is under way
    std::atomic<int> slowSyncs{0};     // held-up syncs begun
    std::atomic<qint64> syncedSize{0}; // the file's size at the last sync

    // A refusal wins over any delay and skips the real sync. A delayed sync raises slowSyncs and
    // syncing before it sleeps, so the window thread can tell that a sync is held up. syncedSize
    // is taken after the real sync, whether or not it succeeded.
    bool syncData(QFileDevice& file, QString* reason) override
    {
        if (refused) {
            *reason = QStringLiteral("Input/output error");
            return false;
        }
        const int delay = delayMs;
        if (delay > 0) {
            ++slowSyncs;
            syncing = true;
            QThread::msleep(ulong(delay));
        }
        const bool synced = SystemDiskSync::syncData(file, reason);
        syncedSize = file.size();
        syncing = false;
        return synced;
    }
};

// The program with the test's questions, disk and clock, in a folder of the
// test's.
struct Program
{
    // Members are built in declaration order, so clock, questions, the dialogs, printer and disk
    // all exist before meter is given them. questions serves as both the message sink and the
    // question.
    explicit Program(const QString& folder)
        : meter({clock, runFormat(), folder, questions, questions, disk})
    {
    }

    // Start-up: the guard first, then the window that shows what it gave back.
    void start()
    {
        // The guard's start-up may ask questions and fill the store, so it must run before
        // openWindow builds the window that shows the result.
        meter.startUp();
        form = &meter.openWindow(dialog, opener, printer);
    }

    // A frame received, as the link hands it on.
    void append(int k) { recording.takeFrame(frameOf(k)); }

    // Reads the count from the window's own field, so the tests check what is shown rather than
    // the store.
    QString count() const { return form->findChild<QLineEdit*>("NumberofAlltext")->text(); }
    QLabel* notice() const { return form->findChild<QLabel*>("LabelStoreFull"); }

    TestClock clock;
    ScriptedQuestions questions;
    FixedDialog dialog;
    FixedOpenDialog opener;
    NoPrinter printer;
    SlowDiskSync disk;
    MeterProgram meter;
    // These references are bound after meter, which comes before them in declaration order.
    model::SampleStore& store = meter.store();
    model::Recording& recording = meter.recording();
    RecordingGuard& guard = meter.guard();
    MainForm* form = nullptr;
};

// What slot 1 holds before start-up in startUpHandlesWhatItFinds. Each value picks how the file,
// and possibly its lock, is made.
enum class Found {
    nothing,
    recording,
    tornLastLine,
    emptyFile,
    otherKind,
    lockedByRunningCopy,
    lockWithThisProcessNumber,
    lockOfAProgramGone,
    changedLine,
    fullStore,
};

} // namespace

// Needed for Found to be a QTest data column.
Q_DECLARE_METATYPE(Found)

class TestRecovery : public QObject
{
    Q_OBJECT
private slots:
    void startUpHandlesWhatItFinds_data();
    void startUpHandlesWhatItFinds();
    void endOfTheRunDecidesTheFile_data();
    void endOfTheRunDecidesTheFile();
    void signalDuringTheStartQuestionLeavesTheFileForTheNextStart();
    void unprotectedRecordingIsToldOnceAndGoesOn_data();
    void unprotectedRecordingIsToldOnceAndGoesOn();
    void keptNameComesFromTheTimeAlone();
    void slowDiskHoldsUpNeitherTheWindowNorAnySample();
    void queuedLinesReachTheDiskAtEveryEnd_data();
    void queuedLinesReachTheDiskAtEveryEnd();
    void hostileDataFolderNeitherHangsNorReachesOutside_data();
    void hostileDataFolderNeitherHangsNorReachesOutside();
    void foreignRecordingAnsweredYesGoesOnInASlotOfItsOwn();
    void furtherRecordingsAreOfferedAfterOneIsGivenBack_data();
    void furtherRecordingsAreOfferedAfterOneIsGivenBack();
    void copiesRunningAtOnceTakeASlotEach();
    void folderAndFilesAreTheUsersAloneWhateverTheUmask_data();
    void folderAndFilesAreTheUsersAloneWhateverTheUmask();
    void saveOntoARecoveryFileIsRefused_data();
    void saveOntoARecoveryFileIsRefused();
    void countsAreSingularForOne_data();
    void countsAreSingularForOne();
};

// In rows where slot 1 cannot be used (another kind, or locked by a running copy), the recording
// goes into slot 2 and the found file stays byte for byte.
void TestRecovery::startUpHandlesWhatItFinds_data()
{
    QTest::addColumn<Found>("found");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("asked");      // samples the question names; 0: no question
    QTest::addColumn<int>("recovered");  // samples in the store after start-up
    QTest::addColumn<int>("message");    // the TextId of the one message; -1: none
    QTest::addColumn<int>("slot");       // the slot the recording goes into
    QTest::addColumn<bool>("foundKept"); // the found file stays, byte for byte
    QTest::addColumn<bool>("keptAside"); // the found file moved to a dated name

    QTest::newRow("nothing: no question, a new file")
        << Found::nothing << true << 0 << 0 << -1 << 1 << false << false;
    QTest::newRow("a recording, Yes: every sample back, the file carried on")
        << Found::recording << true << 120 << 120 << -1 << 1 << false << false;
    QTest::newRow("torn last line, Yes: every whole line back")
        << Found::tornLastLine << true << 120 << 120 << -1 << 1 << false << false;
    // An empty file exists but holds no samples, so no question is asked and slot 1 is reused.
    QTest::newRow("empty file: no question, replaced")
        << Found::emptyFile << true << 0 << 0 << -1 << 1 << false << false;
    QTest::newRow("a file of another kind: left alone with a message")
        << Found::otherKind << true << 0 << 0 << int(lang::TXT_RECOVERY_OTHER_KIND) << 2 << true
        << false;
    QTest::newRow("locked by a running copy: not touched, nothing asked")
        << Found::lockedByRunningCopy << true << 0 << 0 << -1 << 2 << true << false;
    QTest::newRow("a lock left with this run's process number, Yes: back, carried on in place")
        << Found::lockWithThisProcessNumber << true << 120 << 120 << -1 << 1 << false << false;
    QTest::newRow("a lock naming a program that is gone, Yes: back, carried on in place")
        << Found::lockOfAProgramGone << true << 120 << 120 << -1 << 1 << false << false;
    QTest::newRow("a recording, No: kept aside under its date, and told where")
        << Found::recording << false << 120 << 0 << int(lang::TXT_RECOVERY_KEPT) << 1 << false
        << true;
    QTest::newRow("a line changed by hand, Yes: the lines before it back, the file kept whole")
        << Found::changedLine << true << 59 << 59 << int(lang::TXT_RECOVERY_PARTLY_READ) << 1
        << false << true;
    // capacity samples fill the store exactly, so the full notice shows and no frames are appended
    // afterwards.
    QTest::newRow("50000 samples, Yes: the store is full and says so")
        << Found::fullStore << true << 50000 << 50000 << -1 << 1 << false << false;
}

void TestRecovery::startUpHandlesWhatItFinds()
{
    QFETCH(Found, found);
    QFETCH(bool, answer);
    QFETCH(int, asked);
    QFETCH(int, recovered);
    QFETCH(int, message);
    QFETCH(int, slot);
    QFETCH(bool, foundKept);
    QFETCH(bool, keptAside);

    // The data folder is a subfolder of top, so the scratch export that recordingBytes writes into
    // top stays out of it.
    QTemporaryDir top;
    const QString folder = top.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(folder));
    const QString first = RecordingGuard::slotPath(folder, 1);
    QByteArray bytes;
    switch (found) {
    case Found::nothing:
        break;
    case Found::recording:
    case Found::lockedByRunningCopy:
    case Found::lockWithThisProcessNumber:
    case Found::lockOfAProgramGone:
        bytes = recordingBytes(120, top.path());
        break;
    case Found::tornLastLine:
        // A partial 121st line with no line end: the 120 whole lines before it are still expected
        // back.
        bytes = recordingBytes(120, top.path()) + "121,\"12/24/2010\",\"10:02:0";
        break;
    case Found::emptyFile:
        break;
    case Found::otherKind:
        // A text of another format with no recording header, which the guard is expected to leave
        // alone and report.
        bytes = "[Desktop Entry]\r\nName=Something else\r\n";
        break;
    case Found::changedLine: {
        QList<QByteArray> lines = recordingBytes(120, top.path()).split('\n');
        lines[60] = "60,\"12/24/2010\",\"changed by hand\r";
        bytes = lines.join('\n');
        break;
    }
    case Found::fullStore:
        bytes = recordingBytes(model::SampleStore::capacity, top.path());
        break;
    }
    // The empty-file case writes zero bytes here; that differs from nothing, because the file then
    // exists.
    if (found != Found::nothing)
        QVERIFY(writeAll(first, bytes));
    // Locked only in the running-copy row; this object holds the lock until the test ends, so slot
    // 1 stays busy through start-up.
    QLockFile runningCopy(first + QStringLiteral(".lock"));
    if (found == Found::lockedByRunningCopy)
        QVERIFY(runningCopy.tryLock(0));
    // As a killed run leaves it when this run got its process number: a
    // running program of that number and name, on this computer.
    if (found == Found::lockWithThisProcessNumber)
        QVERIFY(writeAll(first + QStringLiteral(".lock"),
                         QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                             QCoreApplication::applicationName().toUtf8() + '\n' +
                             QSysInfo::machineHostName().toUtf8() + '\n'));

    // As a run that was killed leaves it: its process number is free.
    if (found == Found::lockOfAProgramGone) {
        // Starting a process and waiting for it to end yields a process number that, for this
        // check, names no running copy of this program.
        QProcess gone;
        gone.start(QStringLiteral("true"), {});
        QVERIFY(gone.waitForStarted());
        const qint64 number = gone.processId();
        QVERIFY(gone.waitForFinished());
        QVERIFY(writeAll(first + QStringLiteral(".lock"),
                         QByteArray::number(number) + '\n' +
                             QCoreApplication::applicationName().toUtf8() + '\n' +
                             QSysInfo::machineHostName().toUtf8() + '\n'));
    }

    // Program builds the guard and window in this folder with the scripted answer, so every
    // question and message of start-up is recorded.
    Program program(folder);
    program.questions.answer = answer;
    program.start();

    QStringList questions;
    // The question names the count and the first sample's date and time; recordingBytes gives
    // sample 1 the time 10:00:01 AM.
    if (asked > 0)
        questions << lang::text(lang::TXT_MSG_TITLE) + "|" +
                         lang::text(lang::TXT_RECOVERY_QUESTION)
                             .arg(QString::number(asked), "12/24/2010", "10:00:01 AM");
    // The question says how many lines after the samples could not be read.
    if (found == Found::changedLine)
        questions.last() += "\n" + lang::text(lang::TXT_RECOVERY_LINES_LEFT_OUT).arg(61);
    QCOMPARE(program.questions.questions, questions);
    QCOMPARE(program.store.count(), recovered);
    // A recording kept aside is named after its first sample's date and time; at most one such
    // file is expected.
    const QStringList kept =
        QDir(folder).entryList({QStringLiteral("recording-*.csv")}, QDir::Files);
    QCOMPARE(kept.size(), keptAside ? 1 : 0);
    // Named after the recording's first sample.
    if (keptAside)
        QCOMPARE(kept.first(), QStringLiteral("recording-2010-12-24-100001.csv"));
    const QString keptPath = keptAside ? QDir(folder).filePath(kept.first()) : QString();
    if (keptAside)
        QCOMPARE(readAll(keptPath), bytes);
    QStringList messages;
    // Each message text is filled with the native form of the path it refers to: the found file
    // for another kind, the kept name otherwise.
    if (message == lang::TXT_RECOVERY_OTHER_KIND)
        messages << lang::text(lang::TXT_RECOVERY_OTHER_KIND).arg(QDir::toNativeSeparators(first));
    if (message == lang::TXT_RECOVERY_KEPT)
        messages << lang::text(lang::TXT_RECOVERY_KEPT).arg(QDir::toNativeSeparators(keptPath));
    if (message == lang::TXT_RECOVERY_PARTLY_READ)
        messages << lang::text(lang::TXT_RECOVERY_PARTLY_READ)
                        .arg(QString::number(recovered), QDir::toNativeSeparators(keptPath));
    for (QString& text : messages)
        text.prepend(lang::text(lang::TXT_MSG_TITLE) + "|");
    QCOMPARE(program.questions.messages, messages);
    // In the foundKept rows, slot 1 still holds exactly what the test put there.
    if (foundKept)
        QCOMPARE(readAll(first), bytes);
    // The slot in use: 1 when the found file was taken over or replaced, 2 when slot 1 had to be
    // left alone.
    QCOMPARE(program.guard.recoveryPath(), RecordingGuard::slotPath(folder, slot));
    QVERIFY(program.guard.unprotectedReason().isEmpty());

    // The panels and the graph show what came back.
    QCOMPARE(program.count(), QString::number(recovered));
    // The full notice is hidden unless the recovered count reaches capacity.
    QCOMPARE(program.notice()->isHidden(), recovered < model::SampleStore::capacity);
    const QString startTime = program.form->findChild<QLineEdit*>("starttimetext")->text();
    // With nothing recovered, the start-time field shows 0.
    QCOMPARE(startTime,
             recovered > 0 ? QStringLiteral("12/24/2010 10:00:01 AM") : QStringLiteral("0"));

    // Recording goes on after the samples given back, into the recovery file.
    if (!program.store.isFull())
        for (int k = 1; k <= 30; ++k)
            program.append(k);
    // flush waits until the writer thread has written the queued lines. The file must then equal
    // an export of the recovered samples followed by the new ones.
    program.guard.flush();
    QCOMPARE(readAll(program.guard.recoveryPath()),
             exportBytes(program.store, top.filePath(QStringLiteral("export.csv"))));
}

namespace {

enum class End {
    settled,          // saved or declined at close
    signal,           // SIGTERM, SIGHUP or SIGINT
    signalThenClosed, // a signal, then the close the exiting event loop finished
    noSample,         // ended with nothing recorded
    unsettled,        // ended otherwise (the port could not be opened)
};

} // namespace

Q_DECLARE_METATYPE(End)

void TestRecovery::endOfTheRunDecidesTheFile_data()
{
    QTest::addColumn<End>("end");
    QTest::addColumn<bool>("kept");
    QTest::newRow("closed as the user wanted: removed") << End::settled << false;
    QTest::newRow("a signal: kept whole for the next start") << End::signal << true;
    QTest::newRow("a signal, then the close it broke off: kept") << End::signalThenClosed << true;
    QTest::newRow("nothing recorded: removed") << End::noSample << false;
    QTest::newRow("any other end with samples: kept") << End::unsettled << true;
}

// Builds a run, ends it in one of several ways, and checks that the program's destruction keeps or
// removes the recovery file as the row says.
void TestRecovery::endOfTheRunDecidesTheFile()
{
    QFETCH(End, end);
    QFETCH(bool, kept);
    QTemporaryDir folder;
    QString path;
    QByteArray recorded;
    {
        Program program(folder.path());
        program.start();
        path = program.guard.recoveryPath();
        QVERIFY(QFile::exists(path + QStringLiteral(".lock")));
        // In the noSample row the loop runs zero times.
        for (int k = 1; k <= (end == End::noSample ? 0 : 25); ++k)
            program.append(k);
        recorded = exportBytes(program.store, folder.filePath(QStringLiteral("export.csv")));
        // A close then answers No to saving, which counts as a settled end.
        program.questions.answer = false;
        if (end == End::signal || end == End::signalThenClosed) {
            // terminate is what a signal leads to; the lock must be gone at once, before anything
            // else runs.
            program.guard.terminate();
            // Free before the program returns, as a session end may not let it.
            QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
        }
        // In the signalThenClosed row the close comes after terminate, and the file must still be
        // kept.
        if (end == End::settled || end == End::signalThenClosed)
            QVERIFY(program.form->close());
    }
    // Program is destroyed at the end of the block above; that destruction settles the file, and
    // only the settled and noSample ends remove it.
    QCOMPARE(QFile::exists(path), kept);
    QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
    if (!kept)
        return;
    QCOMPARE(readAll(path), recorded);
    // The next start offers it back.
    Program next(folder.path());
    next.questions.answer = false;
    next.start();
    // The next start asks exactly one question, naming the 25 samples.
    QCOMPARE(next.questions.questions.size(), 1);
    QVERIFY(next.questions.questions.first().contains(QStringLiteral("25")));
}

// terminate is called from inside askYesNo, as a signal arriving while the start question is open
// would do.
void TestRecovery::signalDuringTheStartQuestionLeavesTheFileForTheNextStart()
{
    QTemporaryDir folder;
    const QString path = RecordingGuard::slotPath(folder.path(), 1);
    const QByteArray bytes = recordingBytes(40, folder.path());
    QVERIFY(writeAll(path, bytes));
    {
        Program program(folder.path());
        // The event loop of the box ends; the box then reads as No.
        program.questions.whileAsked = [&program] { program.guard.terminate(); };
        program.questions.answer = false;
        // Only the guard starts up here; no window is opened.
        program.guard.startUp();
        QVERIFY(program.guard.isTerminating());
        QCOMPARE(program.questions.questions.size(), 1);
        QVERIFY(program.questions.messages.isEmpty());
        // The No read from the interrupted box gives nothing back and keeps nothing aside, since
        // no recording-* file is expected.
        QCOMPARE(program.store.count(), 0);
    }
    QCOMPARE(readAll(path), bytes);
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("recording-*")}), QStringList());
    Program next(folder.path());
    // The default answer is Yes, so the next start takes back all 40 samples left in slot 1.
    next.start();
    QCOMPARE(next.store.count(), 40);
}

namespace {

// Ways recording loses its file: two while recording, two at start.
enum class Unprotected { fileSizeLimit, syncRefused, noFolder, everySlotTaken };

} // namespace

Q_DECLARE_METATYPE(Unprotected)

void TestRecovery::unprotectedRecordingIsToldOnceAndGoesOn_data()
{
    QTest::addColumn<Unprotected>("cause");
    QTest::newRow("the file reaches the size limit while recording") << Unprotected::fileSizeLimit;
    QTest::newRow("the disk refuses a sync while recording") << Unprotected::syncRefused;
    QTest::newRow("no folder can be made at start") << Unprotected::noFolder;
    QTest::newRow("every slot held by running copies") << Unprotected::everySlotTaken;
}

void TestRecovery::unprotectedRecordingIsToldOnceAndGoesOn()
{
    QFETCH(Unprotected, cause);
    std::setlocale(LC_ALL, "C"); // the system's reasons in its own words
    QTemporaryDir top;
    QString folder = top.filePath(QStringLiteral("data"));
    // The default reason names the data folder; the rows that fail while recording replace it with
    // the system's own words.
    QString reason = lang::text(lang::TXT_RECOVERY_NO_FILE).arg(QDir::toNativeSeparators(folder));
    std::vector<std::unique_ptr<QLockFile>> runningCopies;
    // A plain file where the parent folder should be makes creating the data folder fail.
    if (cause == Unprotected::noFolder) {
        QVERIFY(writeAll(top.filePath(QStringLiteral("plain")), "a file, not a folder"));
        folder = top.filePath(QStringLiteral("plain/data"));
        reason = lang::text(lang::TXT_RECOVERY_NO_FILE).arg(QDir::toNativeSeparators(folder));
    }
    // This process holds every slot's lock, so the program finds no free slot.
    if (cause == Unprotected::everySlotTaken) {
        QVERIFY(QDir().mkpath(folder));
        for (int slot = 1; slot <= RecordingGuard::slotCount; ++slot) {
            runningCopies.push_back(std::make_unique<QLockFile>(
                RecordingGuard::slotPath(folder, slot) + QStringLiteral(".lock")));
            QVERIFY(runningCopies.back()->tryLock(0));
        }
    }

    Program program(folder);
    // The spy is made before start so that a loss during start-up is counted too.
    QSignalSpy lost(&program.guard, &RecordingGuard::protectionLost);
    program.start();

    // SIGXFSZ is ignored, so a write past RLIMIT_FSIZE fails with an error instead of ending the
    // test. The old limit and handler are put back after the flush.
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    if (cause == Unprotected::fileSizeLimit) {
        reason = QStringLiteral("File too large");
        rlimit limit = oldLimit;
        // A 4096-byte limit: the 300 lines outgrow it, and a write fails with File too large.
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (cause == Unprotected::syncRefused) {
        reason = QStringLiteral("Input/output error");
        program.disk.refused = true;
    }
    for (int k = 1; k <= 300; ++k)
        program.append(k);
    // The writer thread has met the limit before it is lifted.
    program.guard.flush();
    // The limit is lifted only after flush, so the writer thread met it while it was in force.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldSignal);

    // A refused sync comes when the lines fall due, and is told from the
    // writer thread through the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(!lost.isEmpty(), 20000);
    program.guard.flush();
    QCoreApplication::processEvents();
    // Exactly one protectionLost signal, though 300 appends went on after the loss.
    QCOMPARE(lost.size(), 1);
    QCOMPARE(program.guard.unprotectedReason(), reason);
    QVERIFY(!program.notice()->isHidden());
    QCOMPARE(program.notice()->text(), lang::text(lang::TXT_RECOVERY_UNPROTECTED).arg(reason));
    // Every sample stays in the store and on the window after protection is lost.
    QCOMPARE(program.store.count(), 300);
    QCOMPARE(program.count(), QStringLiteral("300"));
    // The loss is shown in the notice label, not in a message box.
    QVERIFY(program.questions.messages.isEmpty());
    // The locks this process holds for every slot are still held at the end.
    for (const auto& copy : runningCopies)
        QVERIFY(copy->isLocked());
}

// keptPath names the file from the time alone, to the second. When that name is taken it tries -2,
// then -3, so with .csv and -2.csv present it gives -3.csv.
void TestRecovery::keptNameComesFromTheTimeAlone()
{
    QTemporaryDir folder;
    const QString path = RecordingGuard::slotPath(folder.path(), 1);
    const QDateTime begun(QDate(2010, 12, 24), QTime(10, 30, 15));
    const QString name =
        QDir(folder.path()).filePath(QStringLiteral("recording-2010-12-24-103015"));
    QCOMPARE(RecoveryStart::keptPath(path, begun), name + QStringLiteral(".csv"));
    QVERIFY(writeAll(name + QStringLiteral(".csv"), "taken"));
    QVERIFY(writeAll(name + QStringLiteral("-2.csv"), "taken"));
    QCOMPARE(RecoveryStart::keptPath(path, begun), name + QStringLiteral("-3.csv"));
}

// A disk that holds every sync up for 1.5 s while samples keep coming: the
// window thread goes on taking samples while the disk is held up, and every
// sample reaches the file.
void TestRecovery::slowDiskHoldsUpNeitherTheWindowNorAnySample()
{
    QTemporaryDir folder;
    Program program(folder.path());
    program.start();
    const QString path = program.guard.recoveryPath();
    // From here on, every data sync sleeps 1.5 s on the writer thread before syncing.
    program.disk.delayMs = 1500;

    // Samples come every few ms until two held-up syncs are over; each
    // append is timed, and noted when it returned while a sync was held up.
    QSet<int> syncsAppendedThrough;
    qint64 longest = 0;
    int k = 0;
    QDeadlineTimer deadline(120000);
    // Runs until the third held-up sync is under way, so the first two have both begun and ended
    // while appends were made.
    while ((program.disk.slowSyncs < 3 || !program.disk.syncing) && !deadline.hasExpired()) {
        QElapsedTimer took;
        took.start();
        program.append(++k);
        longest = qMax(longest, took.nsecsElapsed());
        // Notes which held-up sync was in progress when an append returned; an entry for both 1
        // and 2 shows that appends did not wait for either.
        if (program.disk.syncing)
            syncsAppendedThrough << program.disk.slowSyncs;
        // A 5 ms wait lets the event loop run between samples.
        QTest::qWait(5);
    }
    QStringList during;
    for (const int sync : syncsAppendedThrough)
        during << QString::number(sync);
    during.sort();
    qInfo("%d samples; the longest append took %.3f ms; appends returned during held-up syncs %s",
          k, double(longest) / 1e6, qPrintable(during.join(QLatin1Char(' '))));
    QVERIFY2(!deadline.hasExpired(), "the disk was not held up three times");
    QVERIFY(syncsAppendedThrough.contains(1));
    QVERIFY(syncsAppendedThrough.contains(2));

    // terminate writes out whatever is queued and syncs it, so the file can be compared in full.
    program.guard.terminate();
    QCOMPARE(readAll(path), exportBytes(program.store, folder.filePath(QStringLiteral("e.csv"))));
    // The last sync saw the file at its final size, so nothing reached the file after it.
    QCOMPARE(program.disk.syncedSize.load(), QFileInfo(path).size());
    QVERIFY(program.guard.unprotectedReason().isEmpty());
    QCOMPARE(program.count(), QString::number(k));
}

namespace {

// How a recording ends while lines are queued behind a held-up sync.
enum class Ending { signal, endOfRun, storeFull, settled };

} // namespace

Q_DECLARE_METATYPE(Ending)

void TestRecovery::queuedLinesReachTheDiskAtEveryEnd_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::newRow("a signal: written, forced to the disk, kept") << Ending::signal;
    QTest::newRow("the end of the run unsettled: written, forced to the disk, kept")
        << Ending::endOfRun;
    QTest::newRow("the store full: written and forced to the disk at once") << Ending::storeFull;
    QTest::newRow("settled: removed, nothing written after") << Ending::settled;
}

// Lines waiting behind a held-up sync when the recording ends.
void TestRecovery::queuedLinesReachTheDiskAtEveryEnd()
{
    QFETCH(Ending, ending);
    QTemporaryDir folder;
    QString path;
    QByteArray recorded;
    qint64 syncedSize = 0;
    {
        Program program(folder.path());
        program.start();
        path = program.guard.recoveryPath();
        // Samples appended while the first held-up sync is in progress.
        const int waiting = 40;
        if (ending == Ending::storeFull) {
            // restoreSample fills the store to capacity minus 41, so the 41 appends below leave it
            // exactly full.
            while (program.store.count() < model::SampleStore::capacity - waiting - 1)
                program.store.restoreSample({1.5, 20.5, 3.25, 0.38}, u"12/24/2010", u"10:00:00");
        }
        program.disk.delayMs = 1500;
        program.append(1);
        // Sample 1 starts a sync held for 1.5 s; the next 40 queue behind it.
        QTRY_VERIFY_WITH_TIMEOUT(program.disk.syncing, 20000);
        for (int k = 2; k <= waiting + 1; ++k)
            program.append(k);
        // The expected file is taken before the ending, from the store as it then stands.
        recorded = exportBytes(program.store, folder.filePath(QStringLiteral("e.csv")));
        switch (ending) {
        case Ending::signal:
            program.guard.terminate();
            break;
        case Ending::endOfRun:
            // finish ends the run without settling it, so the file is kept.
            program.guard.finish();
            break;
        case Ending::storeFull:
            QVERIFY(program.store.isFull());
            // Nothing ends; the writer thread forces the last line out by itself.
            QTRY_COMPARE_WITH_TIMEOUT(program.disk.syncedSize.load(), qint64(recorded.size()),
                                      30000);
            break;
        case Ending::settled:
            program.questions.answer = false;
            // The close answers No, which settles the recording.
            QVERIFY(program.form->close());
            break;
        }
        // Read inside the block, because disk is a member and goes away with program.
        syncedSize = program.disk.syncedSize;
    }
    // When settled, neither the recovery file nor any other recovery* name (such as the temporary
    // one) remains.
    if (ending == Ending::settled) {
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("recovery*")}), QStringList());
        return;
    }
    QCOMPARE(readAll(path), recorded);
    // The last sync covered every byte, so all the queued lines were forced to the disk.
    QCOMPARE(syncedSize, qint64(recorded.size()));
}

namespace {

// Ends the test with a message when a start-up takes longer than its limit:
// a start that hangs (in open() on a FIFO) fails rather than stalls the suite.
class Watchdog
{
public:
    // The thread waits up to seconds for m_over. If the time runs out first, qFatal ends the whole
    // test process with the message.
    Watchdog(int seconds, const char* what)
        : m_thread([this, seconds, what] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_over; }))
                  qFatal("%s took longer than %d s", what, seconds);
          })
    {
    }
    // Sets m_over under the mutex and notifies, so the waiting thread returns at once and join
    // does not wait out the limit.
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_over = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_over = false;
    // Declared last, so the mutex, condition and flag exist before the thread's body starts using
    // them.
    std::thread m_thread;
};

// What the tree under top holds, leaving out the folder `left` (which may be
// a mount point): every entry's path, kind, mode, link target and content.
QByteArray treeHash(const QString& top, const QString& left)
{
    // Each entry adds its path and permissions, then its link target, its contents or its kind.
    // Links are described, not followed.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QDirIterator entries(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    QStringList paths;
    while (entries.hasNext()) {
        const QString path = entries.next();
        // The '/' in the prefix check keeps a sibling such as data2 from being taken for part of
        // the left-out folder.
        if (path != left && !path.startsWith(left + QLatin1Char('/')))
            paths << path;
    }
    // The paths are sorted so that the iteration order cannot change the hash.
    paths.sort();
    for (const QString& path : paths) {
        const QFileInfo info(path);
        hash.addData(path.toUtf8());
        hash.addData(QByteArray::number(int(info.permissions())));
        if (info.isSymLink())
            hash.addData("link:" + info.symLinkTarget().toUtf8());
        else if (info.isFile())
            hash.addData(readAll(path));
        else
            hash.addData(info.isDir() ? "dir" : "special");
    }
    return hash.result();
}

bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// lstat gives the mode of the entry itself rather than a link's target; -1 means nothing is there.
int modeOf(const QString& path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777)
                                                                      : -1;
}

// What is at path itself, told without opening anything but a small
// regular file: a FIFO is not opened, a sparse file of gigabytes not read.
QByteArray entryAt(const QString& path)
{
    // The checks run in order: absent, link, not a regular file, large, then contents. Only a
    // regular file of at most 1 MiB is ever opened.
    struct stat status
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return "nothing";
    if (S_ISLNK(status.st_mode))
        return "link to " + QFile::encodeName(QFile::symLinkTarget(path));
    if (!S_ISREG(status.st_mode))
        return "special " + QByteArray::number(status.st_mode, 8);
    // A file over 1 MiB is told by its size alone, so the 8 GB sparse lock is described without
    // being read.
    if (status.st_size > 1024 * 1024)
        return "large file of " + QByteArray::number(qint64(status.st_size)) + " bytes";
    return "file: " + readAll(path);
}

// A recording in a slot before a start, as a question about it reads: when
// it is offered to be given back, and when it is offered as a further one
// after another was.
struct Offer
{
    QString first;
    QString further;
};

// The recordings in the folder's slots before a start (a slot's file that
// reads as a recording with samples, through no link).
QList<Offer> recordingsInSlots(const QString& folder)
{
    // Each slot is read as the program reads it; only a file of kind recording with at least one
    // sample becomes an offer.
    QList<Offer> offers;
    for (int slot = 1; slot <= RecordingGuard::slotCount; ++slot) {
        const output::RecoveredRecording found =
            output::readRecoveryFile(RecordingGuard::slotPath(folder, slot), runFormat().codePage);
        if (found.kind != output::RecoveredRecording::Kind::recording || found.samples.empty())
            continue;
        const int count = int(found.samples.size());
        // countedText picks the one-sample wording when count is 1; the count and the first
        // sample's date and time fill it, as in the program's own questions.
        const auto asked = [&](lang::TextId many, lang::TextId one) {
            return lang::countedText(many, one, count, lang::builtEdition())
                .arg(QString::number(count), found.samples.front().date,
                     found.samples.front().time);
        };
        offers << Offer{asked(lang::TXT_RECOVERY_QUESTION, lang::TXT_RECOVERY_QUESTION_ONE),
                        asked(lang::TXT_RECOVERY_FURTHER, lang::TXT_RECOVERY_FURTHER_ONE)};
    }
    return offers;
}

// How many of offers no question asked holds.
int notOffered(const QList<Offer>& offers, const QStringList& questions)
{
    // An offer counts as asked when any question contains either its first or its further wording.
    int missing = 0;
    for (const Offer& offer : offers) {
        missing += std::none_of(questions.cbegin(), questions.cend(), [&offer](const QString& q) {
            return q.contains(offer.first) || q.contains(offer.further);
        });
    }
    return missing;
}

bool makeLink(const QString& target, const QString& link)
{
    return QFile::link(target, link);
}

// What the test plants in or beside the data folder before start-up, one value per row.
enum class Hostile {
    fifo,
    linkToACsvElsewhere,
    linkToDevZero,
    linkAtTheTemporaryName,
    danglingLinkAtTheKeptName,
    folder,
    hundredMegabyteLine,
    twoMegabyteDate,
    foreignLock,
    readOnlyFolder,
    emptyLock,
    garbageLock,
    hugeSparseLock,
    fifoLock,
    linkLock,
    hardLink,
    openFolder,
    folderLink,
    foreignFolder,
    foreignFile,
    foreignLockFile,
    formulaDate,
};

} // namespace

Q_DECLARE_METATYPE(Hostile)

void TestRecovery::hostileDataFolderNeitherHangsNorReachesOutside_data()
{
    QTest::addColumn<Hostile>("hostile");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("asked");      // samples the question names; 0: no question
    QTest::addColumn<int>("recovered");  // samples in the store after start-up
    QTest::addColumn<int>("message");    // the TextId of the one message; -1: none
    // Slot 0 means no recovery file at all: the recording stays in memory, with a reason given.
    QTest::addColumn<int>("slot");       // the slot the recording goes into; 0: none
    QTest::addColumn<bool>("foundKept"); // what was at the first slot is still there, unchanged

    using L = lang::TextId;
    QTest::newRow("a FIFO: not opened, left alone")
        << Hostile::fifo << true << 0 << 0 << int(L::TXT_RECOVERY_OTHER_KIND) << 2 << true;
    QTest::newRow("a link to a recording elsewhere: not followed, left alone")
        << Hostile::linkToACsvElsewhere << true << 0 << 0 << int(L::TXT_RECOVERY_OTHER_KIND) << 2
        << true;
    QTest::newRow("a link to /dev/zero: not followed, left alone")
        << Hostile::linkToDevZero << true << 0 << 0 << int(L::TXT_RECOVERY_OTHER_KIND) << 2 << true;
    // The temporary .new name is a link to target.txt outside. The link is expected to be replaced
    // while target.txt stays as it was, which the tree hash checks.
    QTest::newRow("a link at the temporary name: replaced, its target untouched")
        << Hostile::linkAtTheTemporaryName << true << 0 << 0 << -1 << 1 << false;
    // Answered No: the kept name is occupied by a dangling link, so the recording is expected
    // under the -2 name.
    QTest::newRow("a dangling link at the kept name: passed over, nothing made at its target")
        << Hostile::danglingLinkAtTheKeptName << false << 120 << 0 << int(L::TXT_RECOVERY_KEPT) << 1
        << false;
    QTest::newRow("a folder: left alone")
        << Hostile::folder << true << 0 << 0 << int(L::TXT_RECOVERY_OTHER_KIND) << 2 << true;
    QTest::newRow("a 100 MB line: not read, left alone")
        << Hostile::hundredMegabyteLine << true << 0 << 0 << int(L::TXT_RECOVERY_OTHER_KIND) << 2
        << true;
    // The third line's 2 MiB date stops reading there: two samples are offered and one line is
    // left out.
    QTest::newRow("a 2 MB date: the samples before it offered, the file kept whole")
        << Hostile::twoMegabyteDate << true << 2 << 2 << int(L::TXT_RECOVERY_PARTLY_READ) << 1
        << false;
    QTest::newRow("another computer's lock: offered, carried on elsewhere, the file kept")
        << Hostile::foreignLock << true << 120 << 120 << -1 << 2 << true;
    // The folder is made read-only, so the recording is offered and kept in memory.
    QTest::newRow("a read-only folder: offered, kept in memory, the file kept")
        << Hostile::readOnlyFolder << true << 120 << 120 << -1 << 0 << true;
    QTest::newRow("an empty lock, as a power cut leaves it: stale, offered, carried on in place")
        << Hostile::emptyLock << true << 120 << 120 << -1 << 1 << false;
    QTest::newRow("a lock of garbage: stale, offered, carried on in place")
        << Hostile::garbageLock << true << 120 << 120 << -1 << 1 << false;
    QTest::newRow("an 8 GB sparse lock: not read, stale, offered, carried on in place")
        << Hostile::hugeSparseLock << true << 120 << 120 << -1 << 1 << false;
    QTest::newRow("a FIFO as the lock: not opened, offered, carried on elsewhere, both kept")
        << Hostile::fifoLock << true << 120 << 120 << -1 << 2 << true;
    QTest::newRow("a link as the lock: not followed, offered, carried on elsewhere, both kept")
        << Hostile::linkLock << true << 120 << 120 << -1 << 2 << true;
    QTest::newRow("a hard link to a recording elsewhere: offered, never written")
        << Hostile::hardLink << true << 120 << 120 << -1 << 2 << true;
    QTest::newRow("a folder others may write: made the user's alone, offered, carried on")
        << Hostile::openFolder << true << 120 << 120 << -1 << 1 << false;
    QTest::newRow("the folder a link: not followed, recording in memory")
        << Hostile::folderLink << true << 0 << 0 << -1 << 0 << true;
    QTest::newRow("another user's folder: not used, recording in memory")
        << Hostile::foreignFolder << true << 0 << 0 << -1 << 0 << true;
    QTest::newRow("another user's file: not read, left alone")
        << Hostile::foreignFile << true << 0 << 0 << int(L::TXT_RECOVERY_OTHER_KIND) << 2 << true;
    QTest::newRow("another user's lock: left alone, offered, carried on elsewhere, both kept")
        << Hostile::foreignLockFile << true << 120 << 120 << -1 << 2 << true;
    QTest::newRow("a date a spreadsheet would evaluate: the samples before it offered")
        << Hostile::formulaDate << true << 2 << 2 << int(L::TXT_RECOVERY_PARTLY_READ) << 1 << false;
}

void TestRecovery::hostileDataFolderNeitherHangsNorReachesOutside()
{
    QFETCH(Hostile, hostile);
    QFETCH(bool, answer);
    QFETCH(int, asked);
    QFETCH(int, recovered);
    QFETCH(int, message);
    QFETCH(int, slot);
    QFETCH(bool, foundKept);

    // outside sits beside data, so any write that escapes the data folder changes the tree hash of
    // top.
    QTemporaryDir top;
    const QString folder = top.filePath(QStringLiteral("data"));
    const QString outside = top.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(outside));
    const QString first = RecordingGuard::slotPath(folder, 1);
    // A separate scratch folder keeps recordingBytes' export out of top, whose tree is hashed.
    QTemporaryDir scratch;
    const QByteArray recording = recordingBytes(120, scratch.path());
    QVERIFY(writeAll(QDir(outside).filePath(QStringLiteral("elsewhere.csv")), recording));
    QVERIFY(writeAll(QDir(outside).filePath(QStringLiteral("target.txt")), "the user's own"));

    bool mounted = false;
    // Unmounts the tmpfs on every way out of the test, including QSKIP and failed checks.
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            QProcess::execute(QStringLiteral("umount"), {folder});
    });
    // The name a recording kept aside would get, from its first sample at 10:00:01 AM.
    const QString keptName =
        QDir(folder).filePath(QStringLiteral("recording-2010-12-24-100001.csv"));
    switch (hostile) {
    case Hostile::fifo:
        QVERIFY(makeFifo(first));
        break;
    case Hostile::linkToACsvElsewhere:
        QVERIFY(makeLink(QDir(outside).filePath(QStringLiteral("elsewhere.csv")), first));
        break;
    case Hostile::linkToDevZero:
        QVERIFY(makeLink(QStringLiteral("/dev/zero"), first));
        break;
    case Hostile::linkAtTheTemporaryName:
        QVERIFY(makeLink(QDir(outside).filePath(QStringLiteral("target.txt")),
                         first + QStringLiteral(".new")));
        break;
    case Hostile::danglingLinkAtTheKeptName:
        QVERIFY(writeAll(first, recording));
        QVERIFY(
            makeLink(QDir(outside).filePath(QStringLiteral("made-through-a-link.csv")), keptName));
        break;
    case Hostile::folder:
        QVERIFY(QDir().mkpath(first));
        break;
    case Hostile::hundredMegabyteLine: {
        QFile file(first);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The header and the opening of a quoted field, then resize pads the file to 100 MiB, so
        // the line never ends within it.
        file.write(recording.left(recording.indexOf('\n') + 1) + "1,\"");
        QVERIFY(file.resize(100 * 1024 * 1024));
        break;
    }
    case Hostile::twoMegabyteDate: {
        // The header and the first two sample lines, then a third line whose date is 2 MiB of
        // digits; join leaves a final line end.
        QList<QByteArray> lines = recording.split('\n').mid(0, 3);
        lines << "3,\"" + QByteArray(2 * 1024 * 1024, '1') + "\",\"10:00:03 AM\",1,2,3,4\r"
              << QByteArray();
        QVERIFY(writeAll(first, lines.join('\n')));
        break;
    }
    case Hostile::foreignLock:
        QVERIFY(writeAll(first, recording));
        // A lock naming a host other than this computer.
        QVERIFY(writeAll(first + QStringLiteral(".lock"), "4242\nmeter\nanother-computer\n"));
        break;
    case Hostile::emptyLock:
    case Hostile::garbageLock:
    case Hostile::hugeSparseLock: {
        QVERIFY(writeAll(first, recording));
        QFile lock(first + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // Bytes that are no valid lock.
        if (hostile == Hostile::garbageLock)
            lock.write("\x7f\x45\x4c\x46 not a lock\n\n");
        // resize to 8 GiB makes a sparse file where the file system allows one; otherwise the row
        // is skipped.
        if (hostile == Hostile::hugeSparseLock && !lock.resize(qint64(8) << 30))
            QSKIP("this file system holds no sparse file of 8 GB");
        break;
    }
    case Hostile::fifoLock:
        QVERIFY(writeAll(first, recording));
        QVERIFY(makeFifo(first + QStringLiteral(".lock")));
        break;
    case Hostile::linkLock:
        QVERIFY(writeAll(first, recording));
        QVERIFY(makeLink(QDir(outside).filePath(QStringLiteral("target.txt")),
                         first + QStringLiteral(".lock")));
        break;
    case Hostile::hardLink:
        // A hard link makes the slot's name and elsewhere.csv one file, so any write through the
        // slot would change the file outside.
        QVERIFY(::link(QFile::encodeName(QDir(outside).filePath(QStringLiteral("elsewhere.csv")))
                           .constData(),
                       QFile::encodeName(first).constData()) == 0);
        break;
    case Hostile::openFolder:
        QVERIFY(writeAll(first, recording));
        // The folder is opened to everyone; the program is expected to set it back to 0700.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        break;
    case Hostile::folderLink: {
        const QString real = top.filePath(QStringLiteral("real"));
        // The data folder is removed and replaced by a link to another folder.
        QVERIFY(QDir().rmdir(folder));
        QVERIFY(QDir().mkpath(real));
        QVERIFY(makeLink(real, folder));
        break;
    }
    case Hostile::foreignFolder:
    case Hostile::foreignFile:
    case Hostile::foreignLockFile: {
        const passwd* nobody = ::getpwnam("nobody");
        // Handing a file to another user takes root, so these rows are skipped otherwise.
        if (::geteuid() != 0 || !nobody)
            QSKIP("another user's file takes root to make (chown to nobody)");
        QString owned = folder;
        if (hostile != Hostile::foreignFolder)
            QVERIFY(writeAll(first, recording));
        if (hostile == Hostile::foreignFile)
            owned = first;
        if (hostile == Hostile::foreignLockFile) {
            owned = first + QStringLiteral(".lock");
            QVERIFY(writeAll(owned, ""));
        }
        QVERIFY(::chown(QFile::encodeName(owned).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        break;
    }
    case Hostile::formulaDate: {
        QList<QByteArray> lines = recording.split('\n').mid(0, 3);
        // A date that starts with a minus sign and a function call, the shape a spreadsheet
        // evaluates; it is expected to stop reading like the 2 MB date.
        lines << "3,\"-HYPERLINK(C3)\",\"10:00:03 AM\",1,2,3,4\r" << QByteArray();
        QVERIFY(writeAll(first, lines.join('\n')));
        break;
    }
    case Hostile::readOnlyFolder: {
        QProcess mount;
        // A 1 MB tmpfs over the folder; the recording is written, then the mount is made
        // read-only.
        mount.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=1m", "tmpfs", folder});
        mounted = mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit &&
                  mount.exitCode() == 0;
        if (!mounted)
            QSKIP("a tmpfs cannot be mounted here to be made read-only (it takes root that may "
                  "mount); the folder's mode alone does not stop root from writing");
        QVERIFY(writeAll(first, recording));
        QCOMPARE(QProcess::execute(QStringLiteral("mount"),
                                   {"-o", "remount,ro", QStringLiteral("tmpfs"), folder}),
                 0);
        break;
    }
    }
    // A snapshot before start: the tree outside, slot 1's bytes, the lock's description and the
    // recordings the slots offer.
    const QByteArray outsideBefore = treeHash(top.path(), folder);
    const QFileInfo foundBefore(first);
    // Slot 1 is read only when it is a regular file and no link, so a FIFO is never opened here.
    const QByteArray foundBytes =
        foundBefore.isFile() && !foundBefore.isSymLink() ? readAll(first) : QByteArray();
    const QByteArray foundLock = entryAt(first + QStringLiteral(".lock"));
    const QList<Offer> offers = recordingsInSlots(folder);

    Program program(folder);
    program.questions.answer = answer;
    {
        // Covers only start-up: if it hangs past 60 s, qFatal ends the run and names the data row.
        const Watchdog watchdog(60, QTest::currentDataTag());
        QElapsedTimer took;
        took.start();
        program.start();
        qInfo("start-up to the window: %lld ms", took.elapsed());
    }
    // Every recording the folder held was offered.
    QCOMPARE(notOffered(offers, program.questions.questions), 0);

    QCOMPARE(program.questions.questions.size(), asked > 0 ? 1 : 0);
    if (asked > 0) {
        const QString question = program.questions.questions.first();
        QVERIFY2(question.contains(lang::countedText(lang::TXT_RECOVERY_QUESTION,
                                                     lang::TXT_RECOVERY_QUESTION_ONE, asked,
                                                     lang::builtEdition())
                                       .arg(QString::number(asked), "12/24/2010", "10:00:01 AM")),
                 qPrintable(question));
        // The 2 MiB date or other oversized content must not reach the question text.
        QVERIFY2(question.size() < 1000, "the question shows what no format gives");
        if (hostile == Hostile::twoMegabyteDate)
            QVERIFY(question.contains(lang::text(lang::TXT_RECOVERY_LINES_LEFT_OUT_ONE).arg(1)));
        if (hostile == Hostile::foreignLock)
            QVERIFY(question.contains(
                lang::text(lang::TXT_RECOVERY_LOCKED_ELSEWHERE).arg("another-computer")));
        if (hostile == Hostile::readOnlyFolder)
            QVERIFY(question.contains(
                lang::text(lang::TXT_RECOVERY_READ_ONLY).arg(QDir::toNativeSeparators(folder))));
        // Which lock was left alone, by its name.
        if (hostile == Hostile::fifoLock || hostile == Hostile::linkLock ||
            hostile == Hostile::foreignLockFile)
            QVERIFY(question.contains(lang::text(lang::TXT_RECOVERY_LOCK_NOT_READ)
                                          .arg(QDir::toNativeSeparators(first + ".lock"))));
        if (hostile == Hostile::hardLink)
            QVERIFY(question.contains(lang::text(lang::TXT_RECOVERY_OTHER_NAMES)));
    }
    if (hostile == Hostile::folderLink)
        QCOMPARE(program.guard.unprotectedReason(),
                 lang::text(lang::TXT_RECOVERY_FOLDER_LINK).arg(QDir::toNativeSeparators(folder)));
    if (hostile == Hostile::foreignFolder)
        QCOMPARE(
            program.guard.unprotectedReason(),
            lang::text(lang::TXT_RECOVERY_FOLDER_FOREIGN).arg(QDir::toNativeSeparators(folder)));
    if (hostile == Hostile::openFolder)
        QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(program.store.count(), recovered);
    QCOMPARE(program.questions.messages.size(), message < 0 ? 0 : 1);
    if (message >= 0) {
        const QString title = lang::text(lang::TXT_MSG_TITLE) + QLatin1Char('|');
        const QString text = program.questions.messages.first().mid(title.size());
        // Only the text before its first % placeholder is compared, since the filled-in path
        // varies.
        const QString start = lang::text(lang::TextId(message)).section(QLatin1Char('%'), 0, 0);
        QVERIFY2(text.startsWith(start), qPrintable(text));
    }
    if (slot > 0) {
        QCOMPARE(program.guard.recoveryPath(), RecordingGuard::slotPath(folder, slot));
        QVERIFY(program.guard.unprotectedReason().isEmpty());
        QVERIFY(QFileInfo(program.guard.recoveryPath()).isFile());
        QVERIFY(!QFileInfo(program.guard.recoveryPath()).isSymLink());
        // The lock the program made is 0600.
        QCOMPARE(modeOf(program.guard.recoveryPath() + QStringLiteral(".lock")), 0600);
    } else {
        QCOMPARE(program.guard.recoveryPath(), QString());
        QVERIFY(!program.guard.unprotectedReason().isEmpty());
    }
    // Kind, bytes and lock are checked again, and each must be as it was before start.
    if (foundKept) {
        QCOMPARE(QFileInfo(first).isSymLink(), foundBefore.isSymLink());
        QCOMPARE(QFileInfo(first).isDir(), foundBefore.isDir());
        if (!foundBytes.isEmpty())
            QCOMPARE(readAll(first), foundBytes);
        QCOMPARE(entryAt(first + QStringLiteral(".lock")), foundLock);
    }
    // The dangling link stays, and the recording kept aside goes to the -2 name beside it.
    if (hostile == Hostile::danglingLinkAtTheKeptName) {
        QVERIFY(QFileInfo(keptName).isSymLink());
        QCOMPARE(
            readAll(QDir(folder).filePath(QStringLiteral("recording-2010-12-24-100001-2.csv"))),
            recording);
    }
    // Recording goes on, into the file it took, after the samples given back.
    for (int k = 1; k <= 10; ++k)
        program.append(k);
    program.guard.flush();
    if (slot > 0)
        QCOMPARE(readAll(program.guard.recoveryPath()),
                 exportBytes(program.store, scratch.filePath(QStringLiteral("export.csv"))));
    // Recording on into the folder must not have changed anything outside it either.
    QCOMPARE(treeHash(top.path(), folder), outsideBefore);
}

// A recording whose lock names another computer, answered Yes: it goes on in
// a slot of this program's, while the foreign file stays as it is and no
// other slot is used up. At the next start the own recording is offered
// first, as the newest, and the foreign one after it as a further recording:
// kept aside under its date and shown in a window of its own. No at the
// start after that settles the own one, and nothing is asked about any more.
void TestRecovery::foreignRecordingAnsweredYesGoesOnInASlotOfItsOwn()
{
    QTemporaryDir top;
    const QString folder = top.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(folder));
    const QString foreign = RecordingGuard::slotPath(folder, 1);
    const QString own = RecordingGuard::slotPath(folder, 2);
    QTemporaryDir scratch;
    const QByteArray recording = recordingBytes(120, scratch.path());
    // A lock naming another computer, so the recording is offered but slot 1 is not taken.
    const QByteArray lock = "4242\nmeter\nanother-computer\n";
    QVERIFY(writeAll(foreign, recording));
    QVERIFY(writeAll(foreign + QStringLiteral(".lock"), lock));
    const auto asked = [](lang::TextId many, lang::TextId one, int samples) {
        return lang::countedText(many, one, samples, lang::builtEdition())
            .arg(QString::number(samples), "12/24/2010", "10:00:01 AM");
    };
    const auto question = [&asked](int samples) {
        return asked(lang::TXT_RECOVERY_QUESTION, lang::TXT_RECOVERY_QUESTION_ONE, samples);
    };
    const QString lockedElsewhere =
        lang::text(lang::TXT_RECOVERY_LOCKED_ELSEWHERE).arg("another-computer");
    // Adds 10 samples, ends as a signal would, and checks that the own slot holds them all and
    // that slots 3 and beyond were never made.
    const auto runAndKill = [&](Program& program) {
        for (int k = 1; k <= 10; ++k)
            program.append(k);
        program.guard.terminate();
        const QByteArray recorded =
            exportBytes(program.store, scratch.filePath(QStringLiteral("export.csv")));
        QCOMPARE(readAll(own), recorded);
        for (int slot = 3; slot <= RecordingGuard::slotCount; ++slot)
            QVERIFY(!QFileInfo::exists(RecordingGuard::slotPath(folder, slot)));
    };
    const QString kept = QDir(folder).filePath(QStringLiteral("recording-2010-12-24-100001"));
    {
        Program program(folder);
        program.start();
        QCOMPARE(program.questions.questions.size(), 1);
        QVERIFY(program.questions.questions[0].contains(question(120)));
        QVERIFY(program.questions.questions[0].contains(lockedElsewhere));
        // 120 samples come back and continue in slot 2; the foreign file and its lock stay byte
        // for byte.
        QCOMPARE(program.store.count(), 120);
        QCOMPARE(program.guard.recoveryPath(), own);
        QVERIFY(program.guard.unprotectedReason().isEmpty());
        runAndKill(program);
        QCOMPARE(readAll(foreign), recording);
        QCOMPARE(readAll(foreign + QStringLiteral(".lock")), lock);
    }
    {
        const QList<Offer> offers = recordingsInSlots(folder);
        Program program(folder);
        program.start();
        QCOMPARE(notOffered(offers, program.questions.questions), 0);
        // The own recording (120 + 10 = 130) is asked about first, and the foreign one follows as
        // a further recording.
        QCOMPARE(program.questions.questions.size(), 2);
        QVERIFY(program.questions.questions[0].contains(question(130)));
        QVERIFY(program.questions.questions[1].contains(
            asked(lang::TXT_RECOVERY_FURTHER, lang::TXT_RECOVERY_FURTHER_ONE, 120)));
        QVERIFY(program.questions.questions[1].contains(lockedElsewhere));
        QVERIFY(program.questions.messages.isEmpty());
        QCOMPARE(program.store.count(), 130);
        QCOMPARE(program.guard.recoveryPath(), own);
        QCOMPARE(readAll(kept + QStringLiteral(".csv")), recording);
        // The foreign file is moved to the kept name and opened in one viewer window.
        QVERIFY(!QFileInfo::exists(foreign));
        QCOMPARE(program.guard.recordingsToShow(), QStringList{kept + QStringLiteral(".csv")});
        QTRY_COMPARE(program.form->viewers().size(), 1);
        QVERIFY(program.form->viewers().first()->windowTitle().startsWith(
            QStringLiteral("recording-2010-12-24-100001.csv")));
        runAndKill(program);
    }
    const QByteArray recorded = readAll(own);
    {
        Program program(folder);
        program.questions.answer = false;
        program.start();
        QCOMPARE(program.questions.questions.size(), 1);
        // Now 140 samples; answered No, the own recording is kept aside.
        QVERIFY(program.questions.questions[0].contains(question(140)));
        QCOMPARE(program.store.count(), 0);
        QVERIFY(program.guard.unprotectedReason().isEmpty());
    }
    // kept.csv already holds the foreign recording, so the own one lands at the -2 name.
    QCOMPARE(readAll(kept + QStringLiteral("-2.csv")), recorded);
    Program settled(folder);
    settled.start();
    // Nothing is left in any slot, so the next start asks nothing.
    QVERIFY(settled.questions.questions.isEmpty());
}

// Two recordings left in two slots: the newer one given back, the older one
// offered after it as a further recording. Yes keeps it aside and shows it,
// No keeps it aside and says where, and no answer (Escape) leaves it for
// the next start and says so. The recording goes on in the newer one's slot.
void TestRecovery::furtherRecordingsAreOfferedAfterOneIsGivenBack_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("shown") << int(YesNoQuestion::Answer::yes);
    QTest::newRow("kept") << int(YesNoQuestion::Answer::no);
    QTest::newRow("not now") << int(YesNoQuestion::Answer::notNow);
}

void TestRecovery::furtherRecordingsAreOfferedAfterOneIsGivenBack()
{
    QFETCH(int, answer);
    const auto further = YesNoQuestion::Answer(answer);
    QTemporaryDir folder;
    QTemporaryDir scratch;
    const QString older = RecordingGuard::slotPath(folder.path(), 1);
    const QString newer = RecordingGuard::slotPath(folder.path(), 2);
    // The older slot holds 30 samples and the newer 50, so the store count shows which one was
    // given back.
    const QByteArray olderBytes = recordingBytes(30, scratch.path());
    QVERIFY(writeAll(older, olderBytes));
    QVERIFY(writeAll(newer, recordingBytes(50, scratch.path())));
    QFile file(older);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Slot 1's modification time is set an hour back, which makes it the older recording.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime));
    file.close();

    Program program(folder.path());
    // Yes to the newer recording, then the row's answer to the further one.
    program.questions.script = {YesNoQuestion::Answer::yes, further};
    program.start();
    QCOMPARE(program.questions.questions.size(), 2);
    QCOMPARE(program.store.count(), 50);
    QCOMPARE(program.guard.recoveryPath(), newer);
    const QString kept = folder.filePath(QStringLiteral("recording-2010-12-24-100001.csv"));
    const QString title = lang::text(lang::TXT_MSG_TITLE) + QLatin1Char('|');
    switch (further) {
    case YesNoQuestion::Answer::yes:
        QCOMPARE(readAll(kept), olderBytes);
        QVERIFY(program.questions.messages.isEmpty());
        QCOMPARE(program.guard.recordingsToShow(), QStringList{kept});
        QTRY_COMPARE(program.form->viewers().size(), 1);
        // The viewer shows the 30 samples of the older recording.
        QCOMPARE(program.form->viewers().first()->store().count(), 30);
        break;
    case YesNoQuestion::Answer::no:
        QCOMPARE(readAll(kept), olderBytes);
        QCOMPARE(
            program.questions.messages,
            QStringList{title +
                        lang::text(lang::TXT_RECOVERY_KEPT).arg(QDir::toNativeSeparators(kept))});
        QVERIFY(program.guard.recordingsToShow().isEmpty());
        break;
    // Not now leaves the older file in slot 1 and gives a message counting one recording waiting
    // in the folder.
    case YesNoQuestion::Answer::notNow:
        QCOMPARE(readAll(older), olderBytes);
        QVERIFY(!QFileInfo::exists(kept));
        QCOMPARE(program.questions.messages,
                 QStringList{title + lang::countedText(lang::TXT_RECOVERY_MORE_WAITING,
                                                       lang::TXT_RECOVERY_MORE_WAITING_ONE, 1,
                                                       lang::builtEdition())
                                         .arg(QStringLiteral("1"),
                                              QDir::toNativeSeparators(folder.path()))});
        break;
    }
    // Yes and No both move the older file away and remove its lock.
    if (further != YesNoQuestion::Answer::notNow) {
        QVERIFY(!QFileInfo::exists(older));
        QVERIFY(!QFileInfo::exists(older + QStringLiteral(".lock")));
    }
    // Lets any queued viewer open before checking that none did.
    QCoreApplication::processEvents();
    if (further != YesNoQuestion::Answer::yes)
        QVERIFY(program.form->viewers().isEmpty());
}

// Copies of the program started one after another in the same folder, each
// still running: each takes a slot of its own; the one that ends frees its
// slot for the next.
void TestRecovery::copiesRunningAtOnceTakeASlotEach()
{
    QTemporaryDir folder;
    std::vector<std::unique_ptr<Program>> copies;
    // Every copy runs in this one process; each holds its slot's lock, so copy n takes slot n.
    for (int copy = 1; copy <= 3; ++copy) {
        copies.push_back(std::make_unique<Program>(folder.path()));
        copies.back()->start();
        QCOMPARE(copies.back()->guard.recoveryPath(),
                 RecordingGuard::slotPath(folder.path(), copy));
        QVERIFY(copies.back()->questions.questions.isEmpty());
    }
    // The lock names this process and computer, and is held: not stale.
    const QString lock = RecordingGuard::slotPath(folder.path(), 2) + QStringLiteral(".lock");
    // The lock holds the process number, the application name and the host name, one per line.
    QCOMPARE(readAll(lock), QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                QCoreApplication::applicationName().toUtf8() + '\n' +
                                QSysInfo::machineHostName().toUtf8() + '\n');
    // settle removes slot 2's file and lock while copies 1 and 3 still hold theirs.
    copies[1]->guard.settle();
    QVERIFY(!QFileInfo::exists(lock));
    Program next(folder.path());
    next.start();
    // The next copy takes slot 2, now the lowest free slot.
    QCOMPARE(next.guard.recoveryPath(), RecordingGuard::slotPath(folder.path(), 2));
}

void TestRecovery::folderAndFilesAreTheUsersAloneWhateverTheUmask_data()
{
    QTest::addColumn<int>("umask");
    QTest::newRow("umask 000: nothing taken away") << 0000;
    QTest::newRow("umask 022: the usual") << 0022;
    QTest::newRow("umask 277: even the user's own write taken away") << 0277;
}

void TestRecovery::folderAndFilesAreTheUsersAloneWhateverTheUmask()
{
    QFETCH(int, umask);
    QTemporaryDir top;
    // "share" is there; "local" is made with the folder.
    const QString folder = top.filePath(QStringLiteral("share/local/meter"));
    QVERIFY(QDir().mkpath(top.filePath(QStringLiteral("share"))));
    const auto mode = [](const QString& path) {
        struct stat status
        {
        };
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0
                   ? int(status.st_mode & 07777)
                   : -1;
    };
    // The umask is process-wide; the scope guard puts it back even when a check fails.
    const mode_t former = ::umask(mode_t(umask));
    const auto restore = qScopeGuard([former] { ::umask(former); });
    {
        Program program(folder);
        program.start();
        for (int k = 1; k <= 5; ++k)
            program.append(k);
        program.guard.flush();
        // 0700 even under umask 277, which would otherwise take away the user's own write.
        QCOMPARE(mode(folder), 0700);
        // A folder made on the way is the user's alone too.
        QCOMPARE(mode(top.filePath(QStringLiteral("share/local"))), 0700);
        QCOMPARE(mode(program.guard.recoveryPath()), 0600);
        QCOMPARE(mode(program.guard.recoveryPath() + QStringLiteral(".lock")), 0600);
        QVERIFY(program.guard.unprotectedReason().isEmpty());
    }
    // Kept aside at the next start, it stays the user's alone.
    Program next(folder);
    // Answered No, the recording is kept aside, and the kept file is 0600 too.
    next.questions.answer = false;
    next.start();
    const QStringList kept = QDir(folder).entryList({QStringLiteral("recording-*.csv")});
    QCOMPARE(kept.size(), 1);
    QCOMPARE(mode(QDir(folder).filePath(kept.first())), 0600);
    QCOMPARE(mode(next.guard.recoveryPath()), 0600);
}

void TestRecovery::saveOntoARecoveryFileIsRefused_data()
{
    QTest::addColumn<QString>("chosen"); // relative to the test's folder; "data" is the data folder
    QTest::addColumn<bool>("refused");
    QTest::newRow("the recovery file itself") << "data/recovery.csv" << true;
    // Through a link to the data folder, the path still reaches the recovery file.
    QTest::newRow("through a link to the data folder") << "link-to-data/recovery.csv" << true;
    // A slot this copy does not use is refused as well.
    QTest::newRow("another slot's file") << "data/recovery-3.csv" << true;
    QTest::newRow("its temporary file") << "data/recovery.csv.new" << true;
    QTest::newRow("its lock") << "data/recovery.csv.lock" << true;
    QTest::newRow("a file beside it") << "data/my-export.csv" << false;
    QTest::newRow("the same name elsewhere") << "recovery.csv" << false;
}

// EXPORT and SAVE AS onto a recovery file's path are refused with a message:
// the file that keeps the recording is not replaced and keeps it.
void TestRecovery::saveOntoARecoveryFileIsRefused()
{
    QFETCH(QString, chosen);
    QFETCH(bool, refused);
    QTemporaryDir top;
    const QString folder = top.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::link(folder, top.filePath(QStringLiteral("link-to-data"))));
    const QString path = top.filePath(chosen);

    Program program(folder);
    program.start();
    for (int k = 1; k <= 20; ++k)
        program.append(k);
    program.dialog.setPath(path);
    // The same chosen path is tried with EXPORT first, then with SAVE AS.
    for (const bool report : {false, true}) {
        program.questions.messages.clear();
        // The buttons are found by object name; the dialog returns the path set above.
        program.form->toolbar()
            ->findChild<PictureButton*>(report ? QStringLiteral("saveas")
                                               : QStringLiteral("export"))
            ->click();
        if (refused) {
            QCOMPARE(
                program.questions.messages,
                QStringList(
                    lang::text(lang::TXT_MSG_TITLE) + "|" +
                    lang::text(lang::TXT_SAVE_ONTO_RECOVERY).arg(QDir::toNativeSeparators(path))));
        } else {
            QVERIFY(program.questions.messages.isEmpty());
            QVERIFY(QFileInfo(path).isFile());
        }
    }
    // Recording goes on after the refusals, and the recovery file still equals an export of all 30
    // samples.
    for (int k = 21; k <= 30; ++k)
        program.append(k);
    program.guard.flush();
    QVERIFY(program.guard.unprotectedReason().isEmpty());
    QCOMPARE(readAll(program.guard.recoveryPath()),
             exportBytes(program.store, top.filePath(QStringLiteral("export.csv"))));
}

void TestRecovery::countsAreSingularForOne_data()
{
    QTest::addColumn<int>("editionNumber");
    // One row per edition, named by editionName.
    for (const lang::Edition edition : lang::allEditions)
        QTest::newRow(lang::editionName(edition)) << int(edition);
}

// "1 sample", "1 line" in every edition; the plural for every other count.
void TestRecovery::countsAreSingularForOne()
{
    QFETCH(int, editionNumber);
    const auto edition = lang::Edition(editionNumber);
    struct Counted
    {
        lang::TextId many;
        lang::TextId one;
        // The trailing spaces in singular words such as "1 sample " rule out a plural like "1
        // samples".
        const char* singular; // a word the text for 1 holds
        const char* plural;   // a word the texts for other counts hold
    };
    const std::vector<Counted> texts = [edition] {
        switch (edition) {
        case lang::Edition::German:
            return std::vector<Counted>{
                {lang::TXT_RECOVERY_QUESTION, lang::TXT_RECOVERY_QUESTION_ONE, "1 Messwert ",
                 "Messwerten"},
                {lang::TXT_RECOVERY_PARTLY_READ, lang::TXT_RECOVERY_PARTLY_READ_ONE, "1 Messwert ",
                 "Messwerte "},
                {lang::TXT_RECOVERY_LINES_LEFT_OUT, lang::TXT_RECOVERY_LINES_LEFT_OUT_ONE,
                 "1 Zeile ", "Zeilen"},
                {lang::TXT_RECOVERY_FURTHER, lang::TXT_RECOVERY_FURTHER_ONE, "1 Messwert ",
                 "Messwerten"}};
        case lang::Edition::Turkish:
            // Turkish counts with the singular noun.
            return std::vector<Counted>{{lang::TXT_RECOVERY_QUESTION,
                                         lang::TXT_RECOVERY_QUESTION_ONE, "1 örneklik", "örneklik"},
                                        {lang::TXT_RECOVERY_PARTLY_READ,
                                         lang::TXT_RECOVERY_PARTLY_READ_ONE, "1 örneği", "örneği"},
                                        {lang::TXT_RECOVERY_LINES_LEFT_OUT,
                                         lang::TXT_RECOVERY_LINES_LEFT_OUT_ONE, "1 satır", "satır"},
                                        {lang::TXT_RECOVERY_FURTHER, lang::TXT_RECOVERY_FURTHER_ONE,
                                         "1 örneklik", "örneklik"}};
        // English falls through to the list after the switch.
        case lang::Edition::English:
            break;
        }
        return std::vector<Counted>{
            {lang::TXT_RECOVERY_QUESTION, lang::TXT_RECOVERY_QUESTION_ONE, "1 sample ", "samples"},
            {lang::TXT_RECOVERY_PARTLY_READ, lang::TXT_RECOVERY_PARTLY_READ_ONE, "1 sample ",
             "samples"},
            {lang::TXT_RECOVERY_LINES_LEFT_OUT, lang::TXT_RECOVERY_LINES_LEFT_OUT_ONE, "1 line ",
             "lines"},
            {lang::TXT_RECOVERY_FURTHER, lang::TXT_RECOVERY_FURTHER_ONE, "1 sample ", "samples"}};
    }();
    for (const Counted& counted : texts) {
        // The count replaces %1 before the words are searched.
        const QString one = lang::countedText(counted.many, counted.one, 1, edition)
                                .replace(QStringLiteral("%1"), QStringLiteral("1"));
        QVERIFY2(one.contains(QString::fromUtf8(counted.singular)), qPrintable(one));
        // 0, 21 and 50000 must all take the plural texts; 21 catches a rule that treats counts
        // ending in 1 as singular.
        for (const int count : {0, 2, 21, 50000}) {
            const QString many = lang::countedText(counted.many, counted.one, count, edition)
                                     .replace(QStringLiteral("%1"), QString::number(count));
            QVERIFY2(many.contains(QString::fromUtf8(counted.plural)), qPrintable(many));
        }
    }
}

QTEST_MAIN(TestRecovery)
#include "test_recovery.moc"

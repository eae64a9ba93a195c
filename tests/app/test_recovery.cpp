// A recording kept on disk, from the start of one run to the start of the
// next: the guard on real files in a folder of the test's, with the main
// window wired to it as the program wires it.
#include "csvexport.h"
#include "disksync.h"
#include "encodedlinefile.h"
#include "fixeddialog.h"
#include "framebuilder.h"
#include "graphprinter.h"
#include "graphsettings.h"
#include "mainform.h"
#include "messageboxsink.h"
#include "meterlink.h"
#include "noprinter.h"
#include "recording.h"
#include "recordingguard.h"
#include "recoverystart.h"
#include "samplestore.h"
#include "savedialog.h"
#include "statusfrm.h"
#include "systemserialcontrol.h"
#include "testclock.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// This run's format: the built edition, the Western code page.
output::OutputFormat runFormat()
{
    return {lang::builtEdition(), output::CodePage::windows1252, QLatin1Char('.')};
}

// What EXPORT writes for the store.
QByteArray exportBytes(const model::SampleStore& store, const QString& path)
{
    output::EncodedLineFile file(runFormat().codePage);
    if (!file.open(path))
        return {};
    output::writeCsv(file, store, runFormat().edition);
    return file.commit() ? readAll(path) : QByteArray();
}

meterlink::MeterFrame frameOf(int k)
{
    return FrameBuilder()
        .channels(0.5f + 0.001f * float(k % 9000), 20.0f + 0.1f * float(k % 50), 3.25f, 0.38f)
        .frame();
}

// The recovery file a run that recorded `samples` samples left behind.
QByteArray recordingBytes(int samples, const QString& folder)
{
    TestClock clock;
    model::SampleStore store(clock);
    store.initialiseStore();
    for (int k = 1; k <= samples; ++k) {
        clock.time = QStringLiteral("10:%1:%2 AM")
                         .arg(k / 60 % 60, 2, 10, QLatin1Char('0'))
                         .arg(k % 60, 2, 10, QLatin1Char('0'));
        store.appendSample(frameOf(k));
    }
    return exportBytes(store, QDir(folder).filePath(QStringLiteral("left-behind.csv")));
}

// Questions answered by the test; a question may also run something while it
// is open, as a signal does.
class ScriptedQuestions : public MessageSink, public YesNoQuestion
{
public:
    void showMessage(const QString& title, const QString& text) override
    {
        messages << title + QLatin1Char('|') + text;
    }
    bool askYesNo(const QString& title, const QString& text) override
    {
        questions << title + QLatin1Char('|') + text;
        if (whileAsked)
            whileAsked();
        return answer;
    }
    QStringList messages;
    QStringList questions;
    bool answer = true;
    std::function<void()> whileAsked;
};

// The program's parts around the guard, wired as main() wires them.
struct Program
{
    explicit Program(const QString& folder)
        : guard(store, folder, runFormat(), questions, questions, disk)
    {
        store.initialiseStore();
    }

    // Start-up: the guard first, then the window that shows what it gave back.
    void start()
    {
        guard.startUp();
        recording.takeStoredSamples();
        QObject::connect(&recording, &model::Recording::sampleAppended, &guard,
                         &RecordingGuard::sampleAppended);
        form = std::make_unique<MainForm>(
            recording, settings, link,
            MainFormServices{clock, questions, questions, dialog, printer, runFormat()});
        QObject::connect(form.get(), &MainForm::recordingSettled, &guard, &RecordingGuard::settle);
        QObject::connect(&guard, &RecordingGuard::protectionLost, form->statusfrm(),
                         &StatusFrm::showUnprotected);
        if (!guard.unprotectedReason().isEmpty())
            form->statusfrm()->showUnprotected(guard.unprotectedReason());
    }

    // A frame received, as the link hands it on.
    void append(int k) { recording.takeFrame(frameOf(k)); }

    QString count() const { return form->findChild<QLineEdit*>("NumberofAlltext")->text(); }
    QLabel* notice() const { return form->findChild<QLabel*>("LabelStoreFull"); }

    TestClock clock;
    model::SampleStore store{clock};
    graph::GraphSettings settings;
    model::Recording recording{store};
    meterlink::MeterLink link{meterlink::makeSystemSerialControl()};
    ScriptedQuestions questions;
    FixedDialog dialog;
    NoPrinter printer;
    output::SystemDiskSync disk;
    RecordingGuard guard;
    std::unique_ptr<MainForm> form;
};

enum class Found {
    nothing,
    recording,
    tornLastLine,
    emptyFile,
    otherKind,
    lockedByRunningCopy,
    changedLine,
    fullStore,
};

} // namespace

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
};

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
    QTest::newRow("empty file: no question, replaced")
        << Found::emptyFile << true << 0 << 0 << -1 << 1 << false << false;
    QTest::newRow("a file of another kind: left alone with a message")
        << Found::otherKind << true << 0 << 0 << int(lang::TXT_RECOVERY_OTHER_KIND) << 2 << true
        << false;
    QTest::newRow("locked by a running copy: not touched, nothing asked")
        << Found::lockedByRunningCopy << true << 0 << 0 << -1 << 2 << true << false;
    QTest::newRow("a recording, No: kept aside under its date, and told where")
        << Found::recording << false << 120 << 0 << int(lang::TXT_RECOVERY_KEPT) << 1 << false
        << true;
    QTest::newRow("a line changed by hand, Yes: the lines before it back, the file kept whole")
        << Found::changedLine << true << 59 << 59 << int(lang::TXT_RECOVERY_PARTLY_READ) << 1
        << false << true;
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
        bytes = recordingBytes(120, top.path());
        break;
    case Found::tornLastLine:
        bytes = recordingBytes(120, top.path()) + "121,\"12/24/2010\",\"10:02:0";
        break;
    case Found::emptyFile:
        break;
    case Found::otherKind:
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
    if (found != Found::nothing)
        QVERIFY(writeAll(first, bytes));
    QLockFile runningCopy(first + QStringLiteral(".lock"));
    if (found == Found::lockedByRunningCopy)
        QVERIFY(runningCopy.tryLock(0));

    Program program(folder);
    program.questions.answer = answer;
    program.start();

    QStringList questions;
    if (asked > 0)
        questions << lang::text(lang::TXT_MSG_TITLE) + "|" +
                         lang::text(lang::TXT_RECOVERY_QUESTION)
                             .arg(QString::number(asked), "12/24/2010", "10:00:01 AM");
    QCOMPARE(program.questions.questions, questions);
    QCOMPARE(program.store.count(), recovered);
    const QStringList kept =
        QDir(folder).entryList({QStringLiteral("recording-*.csv")}, QDir::Files);
    QCOMPARE(kept.size(), keptAside ? 1 : 0);
    const QString keptPath = keptAside ? QDir(folder).filePath(kept.first()) : QString();
    if (keptAside)
        QCOMPARE(readAll(keptPath), bytes);
    QStringList messages;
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
    if (foundKept)
        QCOMPARE(readAll(first), bytes);
    QCOMPARE(program.guard.recoveryPath(), RecordingGuard::slotPath(folder, slot));
    QVERIFY(program.guard.unprotectedReason().isEmpty());

    // The panels and the graph show what came back.
    QCOMPARE(program.count(), QString::number(recovered));
    QCOMPARE(program.notice()->isHidden(), recovered < model::SampleStore::capacity);
    const QString startTime = program.form->findChild<QLineEdit*>("starttimetext")->text();
    QCOMPARE(startTime,
             recovered > 0 ? QStringLiteral("12/24/2010 10:00:01 AM") : QStringLiteral("0"));

    // Recording goes on after the samples given back, into the recovery file.
    if (!program.store.isFull())
        for (int k = 1; k <= 30; ++k)
            program.append(k);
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
        for (int k = 1; k <= (end == End::noSample ? 0 : 25); ++k)
            program.append(k);
        recorded = exportBytes(program.store, folder.filePath(QStringLiteral("export.csv")));
        program.questions.answer = false;
        if (end == End::signal || end == End::signalThenClosed)
            program.guard.terminate();
        if (end == End::settled || end == End::signalThenClosed)
            QVERIFY(program.form->close());
    }
    QCOMPARE(QFile::exists(path), kept);
    QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
    if (!kept)
        return;
    QCOMPARE(readAll(path), recorded);
    // The next start offers it back.
    Program next(folder.path());
    next.questions.answer = false;
    next.start();
    QCOMPARE(next.questions.questions.size(), 1);
    QVERIFY(next.questions.questions.first().contains(QStringLiteral("25")));
}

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
        program.guard.startUp();
        QVERIFY(program.guard.isTerminating());
        QCOMPARE(program.questions.questions.size(), 1);
        QVERIFY(program.questions.messages.isEmpty());
        QCOMPARE(program.store.count(), 0);
    }
    QCOMPARE(readAll(path), bytes);
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("recording-*")}), QStringList());
    Program next(folder.path());
    next.start();
    QCOMPARE(next.store.count(), 40);
}

namespace {

enum class Unprotected { fileSizeLimit, noFolder, everySlotTaken };

} // namespace

Q_DECLARE_METATYPE(Unprotected)

void TestRecovery::unprotectedRecordingIsToldOnceAndGoesOn_data()
{
    QTest::addColumn<Unprotected>("cause");
    QTest::newRow("the file reaches the size limit while recording") << Unprotected::fileSizeLimit;
    QTest::newRow("no folder can be made at start") << Unprotected::noFolder;
    QTest::newRow("every slot held by running copies") << Unprotected::everySlotTaken;
}

void TestRecovery::unprotectedRecordingIsToldOnceAndGoesOn()
{
    QFETCH(Unprotected, cause);
    std::setlocale(LC_ALL, "C"); // the system's reasons in its own words
    QTemporaryDir top;
    QString folder = top.filePath(QStringLiteral("data"));
    QString reason = lang::text(lang::TXT_RECOVERY_NO_FILE).arg(QDir::toNativeSeparators(folder));
    std::vector<std::unique_ptr<QLockFile>> runningCopies;
    if (cause == Unprotected::noFolder) {
        QVERIFY(writeAll(top.filePath(QStringLiteral("plain")), "a file, not a folder"));
        folder = top.filePath(QStringLiteral("plain/data"));
        reason = lang::text(lang::TXT_RECOVERY_NO_FILE).arg(QDir::toNativeSeparators(folder));
    }
    if (cause == Unprotected::everySlotTaken) {
        QVERIFY(QDir().mkpath(folder));
        for (int slot = 1; slot <= RecordingGuard::slotCount; ++slot) {
            runningCopies.push_back(std::make_unique<QLockFile>(
                RecordingGuard::slotPath(folder, slot) + QStringLiteral(".lock")));
            QVERIFY(runningCopies.back()->tryLock(0));
        }
    }

    Program program(folder);
    QSignalSpy lost(&program.guard, &RecordingGuard::protectionLost);
    program.start();

    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    if (cause == Unprotected::fileSizeLimit) {
        reason = QStringLiteral("File too large");
        rlimit limit = oldLimit;
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    for (int k = 1; k <= 300; ++k)
        program.append(k);
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldSignal);

    QCOMPARE(lost.size(), 1);
    QCOMPARE(program.guard.unprotectedReason(), reason);
    QVERIFY(!program.notice()->isHidden());
    QCOMPARE(program.notice()->text(), lang::text(lang::TXT_RECOVERY_UNPROTECTED).arg(reason));
    QCOMPARE(program.store.count(), 300);
    QCOMPARE(program.count(), QStringLiteral("300"));
    QVERIFY(program.questions.messages.isEmpty());
    for (const auto& copy : runningCopies)
        QVERIFY(copy->isLocked());
}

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

QTEST_MAIN(TestRecovery)
#include "test_recovery.moc"

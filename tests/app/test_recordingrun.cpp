// Whole processes on real pseudo-terminals fed by the simulated meter: a run
// killed in the middle of a recording and the run that gives it back, and the
// built program ended by the signals of a logout, a closed terminal and Ctrl+C,
// and the built program fed every fault of the meter's line.
#include "encodedlinefile.h"
#include "meterframe.h"
#include "recordingguard.h"
#include "recoveredrecording.h"
#include "samplereport.h"
#include "sentframes.h"
#include "simulatedmeter.h"
#include "steppingclock.h"
#include "texts.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QtTest>

#include <csignal>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The run of tests/app/recordingrun.cpp, with what it printed.
class RecordingRun
{
public:
    RecordingRun(const QString& folder, const QString& port, int clockSeconds, bool answer)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(qEnvironmentVariable("RECORDING_RUN"),
                        {folder, port, QString::number(clockSeconds),
                         answer ? QStringLiteral("yes") : QStringLiteral("no")});
    }
    ~RecordingRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Waits until the run printed the line. Lines an event loop (a QTRY, a
    // qWait) already let QProcess take in are read first: waiting for more
    // would wait for output the run may never print again.
    bool waitFor(const QString& line, int timeout = 20000)
    {
        QDeadlineTimer deadline(timeout);
        for (;;) {
            readLines();
            if (m_lines.contains(line))
                return true;
            if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime())))
                return false;
        }
    }
    void send(const QString& command) { m_process.write(command.toUtf8() + '\n'); }
    QStringList lines()
    {
        readLines();
        return m_lines;
    }
    QProcess& process() { return m_process; }

private:
    void readLines()
    {
        while (m_process.canReadLine())
            m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
    }
    QProcess m_process;
    QStringList m_lines;
};

// The built program, offscreen, on a port, keeping its data in a folder of
// the test's; killed if it is still running at the end.
struct BuiltProgram
{
    BuiltProgram(const QString& port, const QString& dataHome)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("METER_PORT"), port);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(qEnvironmentVariable("METER_PROGRAM"), {});
    }
    ~BuiltProgram()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // The samples its recovery file holds: every one it stored.
    static Samples kept(const QString& dataHome)
    {
        const output::RecoveredRecording recording = output::readRecoveryFile(
            RecordingGuard::slotPath(QDir(dataHome).filePath(QStringLiteral("meter")), 1),
            output::CodePage::windows1252);
        Samples samples;
        for (const output::RecoveredSample& sample : recording.samples)
            samples << QList<double>(sample.value.begin(), sample.value.end());
        return samples;
    }
    QProcess process;
};

// Whether a program holds the serial port locked, as the link locks the port
// it opens (flock).
bool portIsLocked(const QString& port)
{
    const int fd = ::open(QFile::encodeName(port).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

} // namespace

class TestRecordingRun : public QObject
{
    Q_OBJECT
private slots:
    void killedRecordingComesBackWhole();
    void signalsEndTheProgramPolitely_data();
    void signalsEndTheProgramPolitely();
    void everyFaultOfTheMeterLeavesOnlyFramesItSent();
    void copiesStartedAtOnceTakeASlotEach();
};

// Killed with SIGKILL in the middle of a recording, the run is started again
// and answered Yes: the report then saved is the report a run that was never
// killed saves from the same frames on the same clock, byte for byte.
void TestRecordingRun::killedRecordingComesBackWhole()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data"));
    const QString recoveryFile = RecordingGuard::slotPath(folder, 1);
    // The start delay lets each run fall in step before the first frame.
    const QStringList pacing{"--interval-ms", "120", "--start-delay-ms", "3000"};

    QList<QByteArray> killedFrames;
    {
        SimulatedMeter meter(QStringList(pacing) << "--seed"
                                                 << "7");
        QVERIFY(!meter.portName().isEmpty());
        RecordingRun run(folder, meter.portName(), 0, true);
        QVERIFY(run.waitFor(QStringLiteral("recovered 0")));
        QVERIFY(run.waitFor(QStringLiteral("sample 40")));
        QCOMPARE(::kill(pid_t(run.process().processId()), SIGKILL), 0);
        QVERIFY(run.process().waitForFinished(5000));
        QCOMPARE(run.process().exitStatus(), QProcess::CrashExit);
        killedFrames = meter.sentFrames();
    }
    const output::RecoveredRecording left =
        output::readRecoveryFile(recoveryFile, output::CodePage::windows1252);
    const int kept = int(left.samples.size());
    QVERIFY2(kept >= 40, qPrintable(QString::number(kept)));
    QVERIFY(!left.linesLeftOut);

    SimulatedMeter meter(QStringList(pacing) << "--seed"
                                             << "8"
                                             << "--count"
                                             << "25");
    RecordingRun run(folder, meter.portName(), kept, true);
    QVERIFY(run.waitFor(QStringLiteral("recovered %1").arg(kept)));
    // The run opens the port right after it says so. On a very busy machine
    // that can come after the meter's start delay: the frames sent before
    // were never the run's to take.
    const int sentBeforeOpen = int(meter.sentFrames().size());
    if (sentBeforeOpen > 0)
        qInfo("the run opened the port after %d of the 25 frames were sent", sentBeforeOpen);
    QCOMPARE(run.lines().first(), QStringLiteral("question ") +
                                      lang::text(lang::TXT_RECOVERY_QUESTION)
                                          .arg(QString::number(kept), "12/24/2010", "10:00:01"));
    QTRY_COMPARE_WITH_TIMEOUT(meter.sentFrames().size(), qsizetype(25), 20000);
    // Every frame sent once the port was open is stored, or counted as not
    // proven whole where a busy machine kept the receiver from proving it;
    // only one on the line as the port opened may be neither.
    run.waitFor(QStringLiteral("sample %1").arg(kept + 25), 3000);
    int total = kept;
    int unproven = 0;
    const auto accounted = [&] {
        for (const QString& line : run.lines()) {
            if (line.startsWith(QLatin1String("sample ")))
                total = line.mid(7).toInt();
            else if (line.startsWith(QLatin1String("unproven ")))
                unproven = line.mid(9).toInt();
        }
        return total - kept + unproven >= 25 - sentBeforeOpen - 1;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(accounted(),
                              qPrintable(QStringLiteral("%1 of 25 stored, %2 counted unproven")
                                             .arg(total - kept)
                                             .arg(unproven)),
                              5000);
    if (unproven > 0)
        qInfo("%d of 25 stored, %d counted as not proven whole", total - kept, unproven);
    // Which of the 25 it stored: its recovery file holds every sample.
    QTRY_COMPARE_WITH_TIMEOUT(
        output::readRecoveryFile(recoveryFile, output::CodePage::windows1252).samples.size(),
        std::size_t(total), 5000);
    const output::RecoveredRecording both =
        output::readRecoveryFile(recoveryFile, output::CodePage::windows1252);
    QList<QByteArray> secondFrames;
    for (const QByteArray& frame : meter.sentFrames()) {
        const int at = kept + int(secondFrames.size());
        if (at == total)
            break;
        const auto& v = both.samples[std::size_t(at)].value;
        if (sentframes::expectedSample(frame) == Sample{v[0], v[1], v[2], v[3]})
            secondFrames << frame;
    }
    QCOMPARE(kept + int(secondFrames.size()), total);
    const QString report = dir.filePath(QStringLiteral("recovered.txt"));
    run.send(QStringLiteral("save ") + report);
    QVERIFY(run.waitFor(QStringLiteral("saved")));
    run.send(QStringLiteral("close"));
    QVERIFY(run.process().waitForFinished(5000));
    QCOMPARE(run.process().exitCode(), 0);
    QVERIFY(!QFile::exists(recoveryFile));

    // The frames the killed run stored: the first ones it was sent, except
    // that on a busy machine it may have lost one (a stall that merges two
    // bursts), never taken one it was not sent.
    QList<QByteArray> storedFrames;
    for (const QByteArray& frame : killedFrames) {
        if (storedFrames.size() == kept)
            break;
        const auto& v = left.samples[std::size_t(storedFrames.size())].value;
        if (sentframes::expectedSample(frame) == Sample{v[0], v[1], v[2], v[3]})
            storedFrames << frame;
    }
    QCOMPARE(storedFrames.size(), kept);

    // The run that was never killed: the same frames into one store.
    SteppingClock clock;
    model::SampleStore store(clock);
    store.initialiseStore();
    const QList<QByteArray> frames = storedFrames + secondFrames;
    for (const QByteArray& frame : frames)
        store.appendSample(meterlink::readingOf(meterlink::decodeMeterFrame(frame)).channels);
    const QString reference = dir.filePath(QStringLiteral("reference.txt"));
    output::EncodedLineFile file(output::CodePage::windows1252);
    QVERIFY(file.open(reference));
    output::writeReport(file, store, clock,
                        {lang::builtEdition(), output::CodePage::windows1252, QLatin1Char('.')});
    QVERIFY(file.commit());
    QCOMPARE(readAll(report), readAll(reference));
}

void TestRecordingRun::signalsEndTheProgramPolitely_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM: logout or shutdown") << int(SIGTERM);
    QTest::newRow("SIGHUP: the terminal went away") << int(SIGHUP);
    QTest::newRow("SIGINT: Ctrl+C") << int(SIGINT);
}

// The built program ends with code 0 and no question, the port closed and
// the recovery file holding every sample it had stored, in whole lines, kept
// for the next start. (Which frames a busy machine lets it store is the
// receive path's business; every one it stored is a frame the meter sent.)
void TestRecordingRun::signalsEndTheProgramPolitely()
{
    QFETCH(int, signalNumber);
    QTemporaryDir dir;
    // The start delay lets the program, slow to start on a busy machine, fall
    // in step before the first frame.
    SimulatedMeter meter({"--interval-ms", "120", "--start-delay-ms", "3000", "--count", "30"});
    QVERIFY(!meter.portName().isEmpty());

    BuiltProgram built(meter.portName(), dir.path());
    QProcess& program = built.process;
    QVERIFY(program.waitForStarted());
    const QString recoveryFile =
        RecordingGuard::slotPath(QDir(dir.path()).filePath(QStringLiteral("meter")), 1);
    QTRY_COMPARE_WITH_TIMEOUT(meter.sentFrames().size(), 30, 15000);
    // Every sample reaches the file through the system as it is stored: the
    // last one shortly after the last frame, later on a busy machine.
    const auto inFile = [&recoveryFile] {
        return output::readRecoveryFile(recoveryFile, output::CodePage::windows1252).samples.size();
    };
    QDeadlineTimer deadline(10000);
    while (inFile() < 30 && !deadline.hasExpired())
        QTest::qWait(100);
    const qsizetype stored = inFile();
    QVERIFY2(stored >= 25, qPrintable(QStringLiteral("%1 of 30 frames stored").arg(stored)));
    QVERIFY2(portIsLocked(meter.portName()), "the open port is not locked");

    QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(!portIsLocked(meter.portName()), "the port was not let go");
    const QByteArray bytes = readAll(recoveryFile);
    const output::RecoveredRecording kept =
        output::parseRecoveryFile(bytes, output::CodePage::windows1252);
    QCOMPARE(kept.usedLength, qint64(bytes.size()));
    Samples samples;
    for (const output::RecoveredSample& sample : kept.samples)
        samples << QList<double>(sample.value.begin(), sample.value.end());
    QCOMPARE(samples.size(), stored);
    QVERIFY2(
        sentframes::isInOrderSubsequence(samples, sentframes::expectedSamples(meter.sentFrames())),
        "a kept sample is no frame the meter sent");
    QVERIFY(!QFile::exists(recoveryFile + QStringLiteral(".lock")));
}

// The built program fed a few hundred bursts with every fault the meter's
// line shows, in random chunks and pauses: every sample it stored is a frame
// the meter sent, in the order sent, none twice.
void TestRecordingRun::everyFaultOfTheMeterLeavesOnlyFramesItSent()
{
    QTemporaryDir dir;
    const int frames = 150;
    SimulatedMeter meter({"--count", QString::number(frames), "--start-delay-ms", "3000",
                          "--faults", "0.4", "--pause-ms", "15:160", "--chunk-bytes", "1:16",
                          "--chunk-gap-ms", "0:12", "--seed", "11"});
    QVERIFY(!meter.portName().isEmpty());
    BuiltProgram built(meter.portName(), dir.path());
    QVERIFY(built.process.waitForStarted());
    // Some frames go out as their non-finite twins: wait for the last burst.
    qsizetype logged = -1;
    for (int quiet = 0; quiet < 3;) {
        QTest::qWait(700);
        const qsizetype now = meter.sentBursts().size();
        quiet = now == logged && now > 0 ? quiet + 1 : 0;
        logged = now;
    }
    QCOMPARE(::kill(pid_t(built.process.processId()), SIGTERM), 0);
    QVERIFY(built.process.waitForFinished(10000));

    const Samples stored = BuiltProgram::kept(dir.path());
    const Samples sent = sentframes::expectedSamples(meter.sentFrames());
    const qsizetype faults = meter.sentBursts().size() - meter.sentFrames().size();
    qInfo("%lld frames and %lld faults sent, %lld samples stored", qlonglong(sent.size()),
          qlonglong(faults), qlonglong(stored.size()));
    QVERIFY(faults > frames / 5);
    QVERIFY2(sentframes::isInOrderSubsequence(stored, sent),
             "the program stored a sample the meter never sent");
    QVERIFY2(stored.size() > sent.size() / 3, "the program took hardly any frame");
}

// Five copies started at the same moment in one folder: each of the four
// slots is taken by one of them, each lock naming its own copy, and the
// fifth records in memory; none waits for another.
void TestRecordingRun::copiesStartedAtOnceTakeASlotEach()
{
    QTemporaryDir folder;
    std::vector<std::unique_ptr<SimulatedMeter>> meters;
    for (int copy = 0; copy < 5; ++copy) {
        meters.push_back(std::make_unique<SimulatedMeter>(QStringList{"--count", "0"}));
        QVERIFY(!meters.back()->portName().isEmpty());
    }
    std::vector<std::unique_ptr<RecordingRun>> copies;
    for (const auto& meter : meters)
        copies.push_back(std::make_unique<RecordingRun>(folder.path(), meter->portName(), 0, true));
    QSet<QByteArray> running;
    for (const auto& copy : copies) {
        QVERIFY(copy->waitFor(QStringLiteral("recovered 0")));
        running << QByteArray::number(copy->process().processId());
    }
    QSet<QByteArray> holders;
    for (int slot = 1; slot <= RecordingGuard::slotCount; ++slot) {
        const QString path = RecordingGuard::slotPath(folder.path(), slot);
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        holders << readAll(path + QStringLiteral(".lock")).split('\n').first();
    }
    QCOMPARE(holders.size(), RecordingGuard::slotCount);
    QVERIFY(running.contains(holders));
    for (const auto& copy : copies)
        copy->send(QStringLiteral("close"));
    for (const auto& copy : copies)
        QVERIFY(copy->process().waitForFinished(10000));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestRecordingRun)
#include "test_recordingrun.moc"

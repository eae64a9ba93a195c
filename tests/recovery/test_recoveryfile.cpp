// The recovery file on real files: what the writer puts on disk, what the
// reader gives back, and how a failing disk ends the protection.
#include "csvexport.h"
#include "csvrecord.h"
#include "disksync.h"
#include "encodedlinefile.h"
#include "framebuilder.h"
#include "recoveredrecording.h"
#include "recoveryfilewriter.h"
#include "samplereport.h"
#include "samplestore.h"
#include "syncschedule.h"
#include "testclock.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

using lang::Edition;
using output::CodePage;
using output::RecoveredRecording;

Q_DECLARE_METATYPE(lang::Edition)
Q_DECLARE_METATYPE(output::CodePage)
Q_DECLARE_METATYPE(output::RecoveredRecording::Kind)

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads as empty bytes
// rather than failing inside the helper.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Appends samples whose values and texts vary the way a long recording's do:
// the date changes rarely, the time every other sample.
void record(model::SampleStore& store, TestClock& clock, int samples,
            const QString& timeSuffix = {})
{
    // The loop index is not used for the values; k is the store's count, so each call carries the
    // pattern on from where the last one left off. With k = 250 the date is 24.12.2010 (250 / 400
    // = 0), the minutes 02 (250 / 120 = 2) and the seconds 05 (125 % 60).
    for (int i = 0; i < samples; ++i) {
        const int k = store.count();
        clock.date = QStringLiteral("24.12.%1").arg(2010 + k / 400);
        clock.time = QStringLiteral("10:%1:%2%3")
                         .arg(k / 120 % 60, 2, 10, QLatin1Char('0'))
                         .arg(k / 2 % 60, 2, 10, QLatin1Char('0'))
                         .arg(timeSuffix);
        // Every seventh sample (k % 7 == 3) takes a spike of 31.5. The rest climb from -0.25 in
        // steps of 0.001 and wrap every 3000 samples. For example, k = 10 gives 31.5 and k = 4
        // gives -0.246.
        const float velocity = k % 7 == 3 ? 31.5f : 0.001f * float(k % 3000) - 0.25f;
        // The other three channels repeat on periods of 90, 1000 and 5 samples, so maxima and
        // minima differ per channel and across a long run.
        store.appendSample(FrameBuilder()
                               .channels(velocity, 18.5f + 0.1f * float(k % 90),
                                         12.345f * float(k % 1000), 0.38f + float(k % 5))
                               .reading()
                               .channels);
    }
}

// What EXPORT writes for the store.
QByteArray exportBytes(const model::SampleStore& store, const output::OutputFormat& format,
                       const QString& path)
{
    // Bytes are only returned after a successful commit. A failed open or commit gives an empty
    // array.
    output::EncodedLineFile file(format.codePage);
    if (!file.open(path))
        return {};
    output::writeCsv(file, store, format.edition);
    return file.commit() ? readAll(path) : QByteArray();
}

// What SAVE AS writes for the store, with a fixed clock for the title line.
QByteArray reportBytes(const model::SampleStore& store, const output::OutputFormat& format,
                       const QString& path)
{
    // A fresh TestClock for every call makes the report's title line the same for both stores
    // compared, so only the data can differ.
    TestClock clock;
    output::EncodedLineFile file(format.codePage);
    if (!file.open(path))
        return {};
    output::writeReport(file, store, clock, format);
    return file.commit() ? readAll(path) : QByteArray();
}

// The test's monotonic clock, read by the writer thread.
using TestTime = std::atomic<qint64>;

// The system's own syncs, each noted with the writer's time; a set reason
// makes the disk refuse them, as a failing disk does. Called on the writer
// thread.
class NotedDiskSync : public output::SystemDiskSync
{
public:
    // Only a reference to the test's time is held, so the TestTime must outlive this object.
    explicit NotedDiskSync(const TestTime& now) : m_now(now) {}

    // Returned as a copy under the lock, since the writer thread may be appending at the same
    // moment.
    QList<qint64> dataSyncs() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_dataSyncs;
    }
    // Any non-empty reason makes every later syncData fail with that text. An empty reason lets
    // syncs through again.
    void refuse(const QString& reason)
    {
        const QMutexLocker lock(&m_mutex);
        m_refusal = reason;
    }

    // A refused sync returns false before the real sync and is not noted. An allowed one is noted
    // with the writer's time before the system sync runs, so a sync that then fails on the disk
    // itself is still in the list.
    bool syncData(QFileDevice& file, QString* reason) override
    {
        {
            const QMutexLocker lock(&m_mutex);
            if (!m_refusal.isEmpty()) {
                *reason = m_refusal;
                return false;
            }
            m_dataSyncs << m_now;
        }
        // The lock is already released here, so dataSyncs() and refuse() are not blocked while the
        // real disk sync runs.
        return SystemDiskSync::syncData(file, reason);
    }

private:
    // Read on the writer thread while the test thread stores to it; the atomic makes that a
    // defined race.
    const TestTime& m_now;
    mutable QMutex m_mutex;
    QList<qint64> m_dataSyncs;
    QString m_refusal;
};

// The system's own syncs, each held at a gate until the test opens it (or,
// so that a writer that made its caller wait fails rather than hangs, until
// a minute has passed). Called on the writer thread.
class GatedDiskSync : public output::SystemDiskSync
{
public:
    // wakeAll lets every sync waiting at the gate re-check m_open.
    void setOpen(bool open)
    {
        const QMutexLocker lock(&m_mutex);
        m_open = open;
        m_changed.wakeAll();
    }
    // A sync waits at the closed gate.
    bool held() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_held;
    }

    // m_held is set only if the gate is closed on entry, and it is cleared before the lock is
    // released. After the minute runs out the sync goes through anyway, so a stuck test ends in a
    // failed comparison rather than a hang.
    bool syncData(QFileDevice& file, QString* reason) override
    {
        {
            QMutexLocker lock(&m_mutex);
            QDeadlineTimer deadline(60000);
            m_held = !m_open;
            // A loop rather than a single wait, because a wake can come from setOpen(false) or
            // arrive spuriously.
            while (!m_open && !deadline.hasExpired())
                m_changed.wait(&m_mutex, deadline);
            m_held = false;
        }
        return SystemDiskSync::syncData(file, reason);
    }

private:
    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    // The gate starts open, so the create() sync and any before setOpen(false) pass straight
    // through.
    bool m_open = true;
    bool m_held = false;
};

} // namespace

// Each test slot with a _data partner runs once per row that partner adds.
class TestRecoveryFile : public QObject
{
    Q_OBJECT
private slots:
    void fileIsTheExportAndGivesTheStoreBack_data();
    void fileIsTheExportAndGivesTheStoreBack();
    void readerTakesEveryWholeLine_data();
    void readerTakesEveryWholeLine();
    void carriedOnFileEqualsOneWrittenWhole();
    void syncScheduleForcesLinesOutWithinTheInterval_data();
    void syncScheduleForcesLinesOutWithinTheInterval();
    void writerSyncsOnScheduleWhenFullAndAtClose();
    void failingDiskEndsProtectionOnceAndKeepsWholeLines_data();
    void failingDiskEndsProtectionOnceAndKeepsWholeLines();
    void fullQueueIsToldOnceAndItsLinesFollowLater();
};

// textsKept is false in the rows whose time suffix holds a letter the code page lacks, so that
// time cannot come back unchanged.
void TestRecoveryFile::fileIsTheExportAndGivesTheStoreBack_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<CodePage>("codePage");
    QTest::addColumn<QString>("timeSuffix");
    QTest::addColumn<bool>("textsKept");
    QTest::newRow("English, Western code page")
        << Edition::English << CodePage::windows1252 << QString() << true;
    QTest::newRow("German, Western code page, texts with umlauts")
        << Edition::German << CodePage::windows1252 << QStringLiteral(u" Uhr \u00E4\u00DF") << true;
    QTest::newRow("Turkish, Turkish code page, Turkish letters")
        << Edition::Turkish << CodePage::windows1254 << QStringLiteral(u" \u00D6S \u0131\u015F")
        << true;
    QTest::newRow("Turkish edition on a Western code page: the letter it lacks becomes ?")
        << Edition::Turkish << CodePage::windows1252 << QStringLiteral(u" \u011F") << false;
    QTest::newRow("texts the code page cannot hold become ? in file and report alike")
        << Edition::English << CodePage::windows1252 << QStringLiteral(u" \u5348\u5F8C") << false;
}

// The recovery file is byte for byte what EXPORT writes; read back into a new
// store it gives the very report SAVE AS writes from the first store, and the
// very export.
void TestRecoveryFile::fileIsTheExportAndGivesTheStoreBack()
{
    QFETCH(Edition, edition);
    QFETCH(CodePage, codePage);
    QFETCH(QString, timeSuffix);
    QFETCH(bool, textsKept);
    // The third member of the format is the comma separator.
    const output::OutputFormat format{edition, codePage, QLatin1Char(',')};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recovery.csv"));

    TestClock clock;
    model::SampleStore store(clock);
    store.initialiseStore();
    // 150 samples exist before the writer is created. The file is later compared with the export
    // of all 1150 samples, so the writer must write these earlier samples out as well as the new
    // ones.
    record(store, clock, 150, timeSuffix);
    output::SystemDiskSync disk;
    output::RecoveryFileWriter writer(store, format, disk);
    QVERIFY(writer.create(path));
    for (int k = 0; k < 1000; ++k) {
        record(store, clock, 1, timeSuffix);
        writer.catchUp();
    }
    writer.close();
    // An empty error string is taken as proof that nothing failed during the run.
    QVERIFY(writer.errorString().isEmpty());

    const QByteArray bytes = readAll(path);
    QCOMPARE(bytes, exportBytes(store, format, dir.filePath(QStringLiteral("export.csv"))));

    const RecoveredRecording recording = output::readRecoveryFile(path, codePage);
    QCOMPARE(recording.kind, RecoveredRecording::Kind::recording);
    QCOMPARE(recording.edition, edition);
    QCOMPARE(recording.codePage, codePage);
    // A used length equal to the file size means every byte belongs to a whole line, so there is
    // no torn tail.
    QCOMPARE(recording.usedLength, bytes.size());
    QVERIFY(!recording.linesLeftOut);
    QCOMPARE(int(recording.samples.size()), store.count());

    model::SampleStore restored(clock);
    restored.initialiseStore();
    for (const output::RecoveredSample& sample : recording.samples)
        restored.restoreSample(sample.value, sample.date, sample.time);
    // Records are numbered from 1 to count(), and restored samples keep the original order.
    for (int k = 1; k <= store.count(); ++k) {
        const model::SampleRecord original = store.record(k);
        const model::SampleRecord copy = restored.record(k);
        QCOMPARE(copy.value, original.value);
        QCOMPARE(copy.date, original.date);
        // The expected time is the original sent through the code page and back. A letter the code
        // page lacks therefore compares as whatever decoding gives for it in both stores.
        const QString throughFile =
            output::decoded(output::encoded(original.time, codePage), codePage);
        QCOMPARE(copy.time, throughFile);
        QCOMPARE(copy.time == original.time, textsKept);
    }
    // The extremes are recomputed from the restored samples and must match those the first store
    // gathered live.
    for (const model::Channel c : model::allChannels) {
        QCOMPARE(restored.maxValue(c), store.maxValue(c));
        QCOMPARE(restored.minValue(c), store.minValue(c));
    }
    // Both reports are written with the fixed clock in reportBytes, so any difference comes from
    // the restored samples.
    QCOMPARE(reportBytes(restored, format, dir.filePath(QStringLiteral("restored.txt"))),
             reportBytes(store, format, dir.filePath(QStringLiteral("original.txt"))));
    // Written, read and written again: the same bytes, ? for ? where the code
    // page lacked a letter.
    QCOMPARE(exportBytes(restored, format, dir.filePath(QStringLiteral("again.csv"))), bytes);
}

namespace {

// The velocity is taken as raw text, so a row can put "inf" or another value into an otherwise
// valid line. Every line ends in CRLF.
QByteArray sampleLine(int number, const char* velocity = "1.5")
{
    return QByteArray::number(number) + ",\"12/24/2010\",\"10:30:15 AM\"," + velocity +
           ",20.5,3.25,0.38\r\n";
}

QByteArray header(Edition edition = Edition::English)
{
    // The header is always encoded with the Western code page. Only the edition changes its
    // wording.
    return output::encoded(output::csvHeaderLine(edition), CodePage::windows1252) + "\r\n";
}

QByteArray lines(int from, int to)
{
    QByteArray bytes;
    for (int k = from; k <= to; ++k)
        bytes += sampleLine(k);
    return bytes;
}

} // namespace

void TestRecoveryFile::readerTakesEveryWholeLine_data()
{
    using Kind = RecoveredRecording::Kind;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("samples");
    // A usedLength of -1 is read by the test as the full size of the bytes.
    QTest::addColumn<qint64>("usedLength"); // -1: every byte
    QTest::addColumn<bool>("linesLeftOut");
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<int>("leftOut"); // whole lines left out

    const QByteArray three = header() + lines(1, 3);
    const qint64 one = header().size() + sampleLine(1).size();
    QTest::newRow("whole lines") << three << Kind::recording << 3 << qint64(three.size()) << false
                                 << Edition::English << 0;
    // A last line without its CRLF is dropped and not counted as left out, so the used length
    // stops at the end of sample 3.
    QTest::newRow("torn last line") << three + "4,\"12/24/2010\",\"10:3" << Kind::recording << 3
                                    << qint64(three.size()) << false << Edition::English << 0;
    // Cutting 3 bytes leaves a last field of "0.3", a valid number, yet the line is still dropped
    // because its end is missing.
    QTest::newRow("last line torn where it still reads as numbers")
        << three + sampleLine(4).left(sampleLine(4).size() - 3) << Kind::recording << 3
        << qint64(three.size()) << false << Edition::English << 0;
    // Both an empty file and a header torn after 9 bytes are treated as a recording with no
    // samples and nothing used.
    QTest::newRow("empty file") << QByteArray() << Kind::recording << 0 << qint64(0) << false
                                << Edition::English << 0;
    QTest::newRow("header torn by a crash")
        << header().left(9) << Kind::recording << 0 << qint64(0) << false << Edition::English << 0;
    QTest::newRow("header only") << header() << Kind::recording << 0 << qint64(header().size())
                                 << false << Edition::English << 0;
    QTest::newRow("German export")
        << header(Edition::German) + sampleLine(1) << Kind::recording << 1
        << qint64(header(Edition::German).size() + sampleLine(1).size()) << false << Edition::German
        << 0;
    // Text that does not start with the export header is classed as another kind, whether it has
    // line ends or not.
    QTest::newRow("another program's text")
        << QByteArray("[Desktop Entry]\r\nName=x\r\n") << Kind::otherKind << 0 << qint64(0) << false
        << Edition::English << 0;
    QTest::newRow("another program's file without a line end")
        << QByteArray("PK\x03\x04\x14\x00", 6) << Kind::otherKind << 0 << qint64(0) << false
        << Edition::English << 0;
    QByteArray unixLines = three;
    unixLines.replace("\r\n", "\n");
    // The same lines with LF ends no longer count as a recording at all.
    QTest::newRow("export lines re-saved with LF ends")
        << unixLines << Kind::otherKind << 0 << qint64(0) << false << Edition::English << 0;
    // Once one line is bad, every later whole line is left out as well, valid or not. Here that is
    // "2,oops" and sample 3, giving 2.
    QTest::newRow("a line changed by hand")
        << header() + sampleLine(1) + "2,oops\r\n" + sampleLine(3) << Kind::recording << 1 << one
        << true << Edition::English << 2;
    // A line whose number skips the expected one (3 after 1) is treated like a bad line.
    QTest::newRow("a line missing") << header() + sampleLine(1) + sampleLine(3) << Kind::recording
                                    << 1 << one << true << Edition::English << 1;
    QTest::newRow("a value that is not finite")
        << header() + sampleLine(1) + sampleLine(2, "inf") << Kind::recording << 1 << one << true
        << Edition::English << 1;
    QTest::newRow("a blank line") << header() + sampleLine(1) + "\r\n" + sampleLine(2)
                                  << Kind::recording << 1 << one << true << Edition::English << 2;
    // After the first bad line, lines ending in LF and the last line without any end are all
    // counted, giving 4.
    QTest::newRow("lines left out with LF ends, the last with none")
        << header() + sampleLine(1) + "2,oops\n3,oops\r\n4,oops\n5,oops" << Kind::recording << 1
        << one << true << Edition::English << 4;
    // The store holds at most capacity samples. The line past that is left out, and the used
    // length ends after the last sample taken.
    const QByteArray full = header() + lines(1, model::SampleStore::capacity);
    QTest::newRow("more lines than the store holds")
        << full + sampleLine(model::SampleStore::capacity + 1) << Kind::recording
        << model::SampleStore::capacity << qint64(full.size()) << true << Edition::English << 1;
    const QByteArray bad = header() + sampleLine(1);
    const qint64 badUsed = header().size() + sampleLine(1).size();
    // The markup line and the valid sample 3 after it are both left out.
    QTest::newRow("a date with markup, no user's format gives")
        << bad + "2,\"<b>12/24/2010</b>\",\"10:30:15 AM\",1.5,20.5,3.25,0.38\r\n" + sampleLine(3)
        << Kind::recording << 1 << badUsed << true << Edition::English << 2;
    QTest::newRow("a time with a control character")
        << bad + "2,\"12/24/2010\",\"10:30:15\tAM\",1.5,20.5,3.25,0.38\r\n"
        << Kind::recording << 1 << badUsed << true << Edition::English << 1;
    // A date of 65 digits is rejected for its length alone.
    QTest::newRow("a date longer than any format gives")
        << bad + "2,\"" + QByteArray(65, '1') + "\",\"10:30:15 AM\",1.5,20.5,3.25,0.38\r\n"
        << Kind::recording << 1 << badUsed << true << Edition::English << 1;
    QTest::newRow("a date of 2 MB")
        << bad + "2,\"" + QByteArray(2 * 1024 * 1024, '1') +
               "\",\"10:30:15 AM\",1.5,20.5,3.25,0.38\r\n"
        << Kind::recording << 1 << badUsed << true << Edition::English << 1;
    // What a spreadsheet would evaluate is never given back to be exported.
    for (const char* formula : {"-HYPERLINK(C3)", "=1+1", "+12/24/2010", "@SUM(A1)", "-1"}) {
        // Each formula is tried once as the date and once as the time. %s puts the formula into
        // the row name.
        QTest::addRow("a date %s", formula)
            << bad + "2,\"" + formula + "\",\"10:30:15 AM\",1.5,20.5,3.25,0.38\r\n"
            << Kind::recording << 1 << badUsed << true << Edition::English << 1;
        QTest::addRow("a time %s", formula)
            << bad + "2,\"12/24/2010\",\"" + formula + "\",1.5,20.5,3.25,0.38\r\n"
            << Kind::recording << 1 << badUsed << true << Edition::English << 1;
    }
    QTest::newRow("a date of words alone")
        << bad + "2,\"HYPERLINK\",\"10:30:15 AM\",1.5,20.5,3.25,0.38\r\n"
        << Kind::recording << 1 << badUsed << true << Edition::English << 1;
    // Dates and times in other formats, including ÖS encoded in the Western code page, are all
    // taken. usedLength -1 expects every byte to be used.
    QTest::newRow("dates and times in other users' formats")
        << header() + "1,\"24.12.2010\",\"10:30:15\",1.5,20.5,3.25,0.38\r\n" +
               output::encoded(u"2,\"24 Ara 2010 Cuma\",\"ÖS 10:30:15\",1.5,20.5,3.25,0.38\r\n",
                               CodePage::windows1252) +
               "3,\"2010-12-24\",\"10.30.15 ??\",1.5,20.5,3.25,0.38\r\n"
        << Kind::recording << 3 << qint64(-1) << false << Edition::English << 0;
}

void TestRecoveryFile::readerTakesEveryWholeLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(RecoveredRecording::Kind, kind);
    QFETCH(int, samples);
    QFETCH(qint64, usedLength);
    QFETCH(bool, linesLeftOut);
    QFETCH(Edition, edition);
    QFETCH(int, leftOut);

    // Parses the bytes in memory, without any file.
    const RecoveredRecording recording = output::parseRecoveryFile(bytes, CodePage::windows1252);
    QCOMPARE(recording.kind, kind);
    QCOMPARE(int(recording.samples.size()), samples);
    QCOMPARE(recording.usedLength, usedLength < 0 ? qint64(bytes.size()) : usedLength);
    QCOMPARE(recording.linesLeftOut, linesLeftOut);
    QCOMPARE(recording.linesLeftOutCount, leftOut);
    // Every line before the first left out is the header or a sample.
    QCOMPARE(recording.firstLineLeftOut, linesLeftOut ? samples + 2 : 0);
    // The edition is only compared for recordings, since other kinds have no header to take it
    // from.
    if (kind == RecoveredRecording::Kind::recording)
        QCOMPARE(recording.edition, edition);
    for (int k = 0; k < samples; ++k) {
        const output::RecoveredSample& sample = recording.samples[std::size_t(k)];
        QCOMPARE(sample.value, (std::array<double, 4>{1.5, 20.5, 3.25, 0.38}));
        // The date and time are only checked in rows with a fixed used length. The one row using
        // -1 carries other formats.
        if (usedLength >= 0) {
            QCOMPARE(sample.date, QStringLiteral("12/24/2010"));
            QCOMPARE(sample.time, QStringLiteral("10:30:15 AM"));
        }
    }
}

// A file carried on after a crash (its torn line cut off) ends up as the
// file a writer that never stopped would have written.
void TestRecoveryFile::carriedOnFileEqualsOneWrittenWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recovery.csv"));
    const output::OutputFormat format;
    output::SystemDiskSync disk;
    TestClock clock;
    model::SampleStore before(clock);
    before.initialiseStore();
    {
        output::RecoveryFileWriter writer(before, format, disk);
        QVERIFY(writer.create(path));
        for (int k = 0; k < 300; ++k) {
            record(before, clock, 1);
            writer.catchUp();
        }
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    // The appended line has no line end, so it stands for a line torn by a crash.
    file.write("301,\"24.12.2010\",\"10:0");
    file.close();

    const RecoveredRecording recording = output::readRecoveryFile(path, format.codePage);
    // The torn line is not counted among the samples.
    QCOMPARE(int(recording.samples.size()), 300);
    model::SampleStore after(clock);
    after.initialiseStore();
    for (const output::RecoveredSample& sample : recording.samples)
        after.restoreSample(sample.value, sample.date, sample.time);
    output::RecoveryFileWriter writer(after, format, disk);
    // The file is carried on from usedLength with 300 samples known to be in it. The final byte
    // comparison holds only if the torn bytes past that point are gone.
    QVERIFY(writer.carryOn(path, recording.usedLength, 300));
    for (int k = 0; k < 200; ++k) {
        record(after, clock, 1);
        writer.catchUp();
    }
    writer.close();
    // The whole file must equal an export of all 500 samples in the second store.
    QCOMPARE(readAll(path), exportBytes(after, format, dir.filePath(QStringLiteral("e.csv"))));
}

void TestRecoveryFile::syncScheduleForcesLinesOutWithinTheInterval_data()
{
    // Both columns hold times in milliseconds. The rows expect syncs 2000 ms apart.
    QTest::addColumn<QList<qint64>>("writes");
    QTest::addColumn<QList<qint64>>("syncs");
    QTest::newRow("a lone line goes out at once") << QList<qint64>{0} << QList<qint64>{0};
    QTest::newRow("a line every 500 ms: out every 2 s")
        << QList<qint64>{0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000}
        << QList<qint64>{0, 2000, 4000, 6000};
    // Trace: the write at 0 syncs at once, and the write at 3000 does too after the quiet spell.
    // The write at 3100 falls within the interval, so it is pending, due at 5000, and the final
    // timer fires it then.
    QTest::newRow("a line after a quiet spell goes out at once")
        << QList<qint64>{0, 3000, 3100} << QList<qint64>{0, 3000, 5000};
    QTest::newRow("a burst right after a sync waits for the interval")
        << QList<qint64>{0, 1, 2, 1999} << QList<qint64>{0, 2000};
    QTest::newRow("a line every 4 s goes out each time")
        << QList<qint64>{0, 4000, 8000} << QList<qint64>{0, 4000, 8000};
}

// The schedule driven as the writer drives it: each write asks, and a timer
// fires when pending lines fall due.
void TestRecoveryFile::syncScheduleForcesLinesOutWithinTheInterval()
{
    QFETCH(QList<qint64>, writes);
    QFETCH(QList<qint64>, syncs);
    output::SyncSchedule schedule;
    QList<qint64> done;
    // Stands in for the writer's timer: one pending sync is done, and it is noted at its due time
    // rather than at now.
    const auto fireTimerUpTo = [&](qint64 now) {
        if (schedule.pending() && schedule.dueAt() <= now) {
            done << schedule.dueAt();
            schedule.synced(schedule.dueAt());
        }
    };
    for (const qint64 at : writes) {
        // Before each write, any sync that fell due earlier is fired first, as a timer would have
        // done.
        fireTimerUpTo(at);
        // A write that returns true is synced at once. Otherwise it stays pending until dueAt().
        if (schedule.written(at)) {
            done << at;
            schedule.synced(at);
        }
    }
    // The largest possible time fires whatever is still pending at the end.
    fireTimerUpTo(std::numeric_limits<qint64>::max());
    QCOMPARE(done, syncs);
    // Neither the immediate syncs nor the timer syncs come closer together than the interval.
    for (int i = 1; i < done.size(); ++i)
        QVERIFY(done[i] - done[i - 1] >= output::SyncSchedule::interval);
    // Every write is covered by a sync no later than one interval after it.
    for (const qint64 at : writes)
        QVERIFY(std::any_of(done.begin(), done.end(), [at](qint64 sync) {
            return sync >= at && sync - at <= output::SyncSchedule::interval;
        }));
}

void TestRecoveryFile::writerSyncsOnScheduleWhenFullAndAtClose()
{
    QTemporaryDir dir;
    // This one time is read by the disk when noting syncs and by the writer through the lambda
    // below.
    TestTime now = 0;
    NotedDiskSync disk(now);
    TestClock clock;
    model::SampleStore store(clock);
    store.initialiseStore();
    output::RecoveryFileWriter writer(store, output::OutputFormat(), disk,
                                      [&now] { return now.load(); });
    // create() syncs at time 0, which is the first entry expected below.
    QVERIFY(writer.create(dir.filePath(QStringLiteral("recovery.csv"))));
    // Each step is carried out by the writer thread before the clock moves on.
    const auto sampleAt = [&](qint64 at) {
        now = at;
        record(store, clock, 1);
        writer.catchUp();
        // Waits for the writer thread, so the noted sync time is the now set in this step.
        writer.flush();
    };
    const auto syncIfDueAt = [&](qint64 at) {
        now = at;
        writer.syncIfDue();
        writer.flush();
    };
    sampleAt(100);
    syncIfDueAt(1999);
    syncIfDueAt(2000);
    sampleAt(5000);
    sampleAt(5100);
    now = 5200;
    writer.close();
    // Trace: create syncs at 0. The sample at 100 is pending, not due at 1999 and synced at 2000.
    // The sample at 5000 follows a quiet spell and goes out at once. The sample at 5100 waits and
    // goes out at close, at 5200.
    QCOMPARE(disk.dataSyncs(), (QList<qint64>{0, 2000, 5000, 5200}));

    // The sample that fills the store goes out at once; nothing follows it.
    now = 6000;
    // restoreSample fills the store to one short of capacity, so the next recorded sample fills
    // it.
    while (store.count() < model::SampleStore::capacity - 1)
        store.restoreSample({1, 2, 3, 4}, u"12/24/2010", u"10:30:15 AM");
    QVERIFY(writer.create(dir.filePath(QStringLiteral("full.csv"))));
    sampleAt(6100);
    QVERIFY(store.isFull());
    // The first four syncs belong to the first file. create syncs at 6000, and the filling sample
    // syncs at 6100 even though that is within the interval.
    QCOMPARE(disk.dataSyncs().mid(4), (QList<qint64>{6000, 6100}));

    // The timer does the due sync by itself.
    store.initialiseStore();
    now = 6200;
    QVERIFY(writer.create(dir.filePath(QStringLiteral("timer.csv"))));
    // Created at 6200, the sample at 8190 is within the interval and stays pending, due at 8200.
    sampleAt(8190);
    now = 8200;
    // No call is made after the clock moves to 8200. Only the writer's own timer can produce this
    // sync, and QTRY_COMPARE polls until it does.
    QTRY_COMPARE(disk.dataSyncs().last(), qint64(8200));
}

namespace {

// The four ways the disk is made to fail, one per data row.
enum class Failure { fileSizeLimit, fullTmpfs, folderRemoved, syncRefused };

} // namespace

Q_DECLARE_METATYPE(Failure)

void TestRecoveryFile::failingDiskEndsProtectionOnceAndKeepsWholeLines_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("reason");
    // The expected reasons are the system's error texts, which match only under the C locale set
    // in the test.
    QTest::newRow("file size limit") << Failure::fileSizeLimit << "File too large";
    QTest::newRow("full tmpfs") << Failure::fullTmpfs << "No space left on device";
    QTest::newRow("folder removed") << Failure::folderRemoved << "No such file or directory";
    QTest::newRow("disk refuses to sync") << Failure::syncRefused << "Input/output error";
}

void TestRecoveryFile::failingDiskEndsProtectionOnceAndKeepsWholeLines()
{
    QFETCH(Failure, failure);
    QFETCH(QString, reason);
    // The C locale makes the system's error messages come out in the English the rows expect.
    std::setlocale(LC_ALL, "C"); // the system's reasons in its own words

    QTemporaryDir top;
    QString folder = top.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(folder));
    bool mounted = false;
    // Unmounts on every exit path, including failed checks and the skip.
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            QProcess::execute(QStringLiteral("umount"), {folder});
    });
    if (failure == Failure::fullTmpfs) {
        QProcess mount;
        // A 16 KiB tmpfs fills up after a few hundred lines.
        mount.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=16k", "tmpfs", folder});
        mounted = mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit &&
                  mount.exitCode() == 0;
        if (!mounted)
            QSKIP("a small tmpfs cannot be mounted here (it takes root); the file size limit row "
                  "covers a full disk");
    }
    const QString path = QDir(folder).filePath(QStringLiteral("recovery.csv"));
    TestTime now = 0;
    NotedDiskSync disk(now);
    TestClock clock;
    model::SampleStore store(clock);
    store.initialiseStore();
    record(store, clock, 20);
    output::RecoveryFileWriter writer(store, output::OutputFormat(), disk,
                                      [&now] { return now.load(); });
    QSignalSpy lost(&writer, &output::RecoveryFileWriter::protectionLost);
    QVERIFY(writer.create(path));

    // The old file size limit and SIGXFSZ handler are saved so both can be restored after the
    // loop.
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    // With SIGXFSZ ignored, a write past the size limit fails with an error instead of killing the
    // test process.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    switch (failure) {
    case Failure::fileSizeLimit: {
        rlimit limit = oldLimit;
        // The limit lets the file grow only about 3000 bytes past its size after create.
        limit.rlim_cur = rlim_t(QFileInfo(path).size() + 3000);
        setrlimit(RLIMIT_FSIZE, &limit);
        break;
    }
    case Failure::folderRemoved:
        // The folder, and the open file in it, are removed after create().
        QVERIFY(QDir(folder).removeRecursively());
        break;
    case Failure::syncRefused:
        disk.refuse(reason);
        break;
    case Failure::fullTmpfs:
        break;
    }
    int failedAt = 0;
    // The loop runs until the failure is seen and then 50 more samples, or at most 2000 steps. 600
    // ms per step makes a sync due about every fourth sample.
    for (int k = 0; k < 2000 && (failedAt == 0 || store.count() < failedAt + 50); ++k) {
        now += 600;
        record(store, clock, 1);
        writer.catchUp();
        writer.syncIfDue();
        // The writer thread has done both before the failure is looked for.
        writer.flush();
        if (failedAt == 0 && !lost.isEmpty())
            failedAt = store.count();
    }
    // The limit and handler are restored before any QCOMPARE can return early.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldSignal);

    // Only one signal arrives, even though 50 samples were appended after the failure.
    QCOMPARE(lost.size(), 1);
    QCOMPARE(lost.first().first().toString(), reason);
    QCOMPARE(writer.errorString(), reason);
    QVERIFY(!writer.isProtecting());
    // With the folder gone there is no file left to read.
    if (failure == Failure::folderRemoved) {
        QVERIFY(!QFile::exists(path));
        return;
    }
    // The file ends with its last whole line and holds the first samples.
    const QByteArray bytes = readAll(path);
    const RecoveredRecording recording = output::parseRecoveryFile(bytes, CodePage::windows1252);
    QCOMPARE(recording.usedLength, qint64(bytes.size()));
    QVERIFY(!recording.linesLeftOut);
    const int kept = int(recording.samples.size());
    // The 20 samples present at create() must be on disk. Nothing written after the failure is
    // seen can be there.
    QVERIFY2(kept >= 20 && kept <= failedAt, qPrintable(QString::number(kept)));
    for (int k = 1; k <= kept; ++k)
        QCOMPARE(recording.samples[std::size_t(k - 1)].value, store.record(k).value);
    // The writer's count agrees with the lines actually kept.
    QCOMPARE(writer.samplesWritten(), kept);
    // The store kept taking samples after protection ended.
    QCOMPARE(store.count(), failedAt + 50);
}

// The disk held up while samples keep coming into a small queue: no append
// waits for it, the full queue is told once, and once the disk goes on the
// lines that found no room follow by themselves.
void TestRecoveryFile::fullQueueIsToldOnceAndItsLinesFollowLater()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recovery.csv"));
    TestTime now = 0;
    GatedDiskSync disk;
    TestClock clock;
    model::SampleStore store(clock);
    store.initialiseStore();
    output::RecoveryFileWriter writer(
        store, output::OutputFormat(), disk, [&now] { return now.load(); }, 1024);
    QSignalSpy behind(&writer, &output::RecoveryFileWriter::fellBehind);
    QSignalSpy lost(&writer, &output::RecoveryFileWriter::protectionLost);
    QVERIFY(writer.create(path));

    disk.setOpen(false);
    // Due at once: the first line's sync waits at the gate.
    now = 5000;
    record(store, clock, 1);
    writer.catchUp();
    // Waits up to 20 s for the writer thread to reach the closed gate with the first sync.
    QTRY_VERIFY_WITH_TIMEOUT(disk.held(), 20000);
    for (int k = 0; k < 300; ++k) {
        record(store, clock, 1);
        writer.catchUp();
    }
    // The sync is still at the gate, so none of the 300 catchUp calls waited for the disk.
    QVERIFY2(disk.held(), "an append waited for the disk");
    // The queue overflow is reported once, not once per line that found no room.
    QCOMPARE(behind.size(), 1);

    disk.setOpen(true);
    const QByteArray all =
        exportBytes(store, output::OutputFormat(), dir.filePath(QStringLiteral("e.csv")));
    // The lines that found no room follow without any further catchUp. The test polls until the
    // file equals the export of all 301 samples.
    QTRY_COMPARE_WITH_TIMEOUT(readAll(path), all, 20000);
    writer.close();
    QCOMPARE(readAll(path), all);
    // Nothing more is reported once the backlog has cleared, and the held disk never ended
    // protection.
    QCOMPARE(behind.size(), 1);
    QVERIFY(lost.isEmpty());
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(TestRecoveryFile)
#include "test_recoveryfile.moc"

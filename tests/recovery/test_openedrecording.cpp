// Opening a recording to look at again: every way a file fails to be one,
// told with its line, and the export read back and written again unchanged.
#include "csvexport.h"
#include "csvrecord.h"
#include "encodedlinefile.h"
#include "framebuilder.h"
#include "openedrecording.h"
#include "recoveredrecording.h"
#include "samplestore.h"
#include "testclock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using lang::Edition;
using output::CodePage;
using output::OpenedRecording;
using Problem = output::OpenedRecording::Problem;

Q_DECLARE_METATYPE(lang::Edition)
Q_DECLARE_METATYPE(output::CodePage)
Q_DECLARE_METATYPE(output::OpenedRecording::Problem)

namespace {

// True only if the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An empty result means either an empty file or one that could not be opened.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The header as the export writes it, as bytes in the given code page, so tests can build files by
// joining it with rows.
QByteArray header(Edition edition = Edition::English, CodePage codePage = CodePage::windows1252)
{
    return output::encodedLine(output::csvHeaderLine(edition), codePage);
}

// One data row as the export writes it: bare number, quoted date and time, four fixed values and
// CR LF. Date and time are taken as raw bytes, so a row can carry text in any code page, or bytes
// that are not text at all.
QByteArray row(int number, QByteArrayView date = "24.12.2010", QByteArrayView time = "10:30:15")
{
    return QByteArray::number(number) + ",\"" + date.toByteArray() + "\",\"" + time.toByteArray() +
           "\",1.5,20.5,3.25,0.38\r\n";
}

// Rows numbered from through to, both included; since the reader wants numbers running on from 1,
// header() + rows(1, n) is a whole recording.
QByteArray rows(int from, int to)
{
    QByteArray bytes;
    for (int k = from; k <= to; ++k)
        bytes += row(k);
    return bytes;
}

// A store's samples as a recording long in the making has them: the time
// with the user's texts (suffix), the values varying.
void record(model::SampleStore& store, TestClock& clock, int samples, const QString& suffix)
{
    // Starts at the store's count, so a second call only tops the store up to samples.
    for (int k = store.count(); k < samples; ++k) {
        // Each 400 samples move the year on by one; the time takes k / 300 as minutes and k / 5 as
        // seconds, both modulo 60, so five samples in a row share a time. For k = 1234 that is
        // year 2013, minutes 4, seconds 246 % 60 = 6, giving 10:04:06 plus the suffix.
        clock.date = QStringLiteral("24.12.%1").arg(2010 + k / 400);
        clock.time = QStringLiteral("10:%1:%2%3")
                         .arg(k / 300 % 60, 2, 10, QLatin1Char('0'))
                         .arg(k / 5 % 60, 2, 10, QLatin1Char('0'))
                         .arg(suffix);
        // The four channels vary with k over different periods, mixing negative, small and large
        // values, so their texts vary in form too.
        store.appendSample(FrameBuilder()
                               .channels(0.001f * float(k % 3000) - 0.25f,
                                         18.5f + 0.1f * float(k % 90), 12.345f * float(k % 1000),
                                         0.38f + float(k % 5))
                               .reading()
                               .channels);
    }
}

// What EXPORT writes for the store.
QByteArray exportBytes(const model::SampleStore& store, Edition edition, CodePage codePage,
                       const QString& path)
{
    output::EncodedLineFile file(codePage);
    // An empty result marks a failure to open or commit; the caller checks for it.
    if (!file.open(path))
        return {};
    output::writeCsv(file, store, edition);
    return file.commit() ? readAll(path) : QByteArray();
}

} // namespace

class TestOpenedRecording : public QObject
{
    Q_OBJECT
private slots:
    void contentsAreToldWithTheirLine_data();
    void contentsAreToldWithTheirLine();
    void onlyTheUsersRegularFilesAreRead_data();
    void onlyTheUsersRegularFilesAreRead();
    void fileChangedWhileReadIsRefused_data();
    void fileChangedWhileReadIsRefused();
    void exportOpensAndWritesTheSameBytes_data();
    void exportOpensAndWritesTheSameBytes();
    void everyProblemHasItsTextInEveryEdition();
};

void TestOpenedRecording::contentsAreToldWithTheirLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<CodePage>("preferred");
    QTest::addColumn<Problem>("problem");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("samples");
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<CodePage>("codePage");

    const CodePage western = CodePage::windows1252;
    const CodePage turkish = CodePage::windows1254;
    const QByteArray good = header() + rows(1, 3);
    QTest::newRow("a whole recording")
        << good << western << Problem::none << 0 << 3 << Edition::English << western;
    QTest::newRow("the header alone")
        << header() << western << Problem::none << 0 << 0 << Edition::English << western;
    QTest::newRow("an empty file")
        << QByteArray() << western << Problem::noHeader << 1 << 0 << Edition::English << western;
    QTest::newRow("another program's text")
        << QByteArray("[Desktop Entry]\r\nName=x\r\n") << western << Problem::noHeader << 1 << 0
        << Edition::English << western;
    QTest::newRow("a header that breaks off") << header().left(20) << western << Problem::noHeader
                                              << 1 << 0 << Edition::English << western;
    // A byte order mark before the header, or a header whose lines end in LF alone, means no
    // header is found at all.
    QTest::newRow("a header after a UTF-8 byte order mark")
        << "\xEF\xBB\xBF" + good << western << Problem::noHeader << 1 << 0 << Edition::English
        << western;
    QByteArray lf = good;
    lf.replace("\r\n", "\n");
    QTest::newRow("every line ended by LF alone")
        << lf << western << Problem::noHeader << 1 << 0 << Edition::English << western;

    QTest::newRow("a line changed by hand")
        << header() + row(1) + "2,oops\r\n" + row(3) << western << Problem::badLine << 3 << 1
        << Edition::English << western;
    // Row numbers must run on from 1 without a gap: a row numbered 4 after 2 is refused at its own
    // line, 4, and the two rows before it are kept.
    QTest::newRow("a sample missing") << header() + row(1) + row(2) + row(4) << western
                                      << Problem::badLine << 4 << 2 << Edition::English << western;
    QTest::newRow("the first sample wrong: no sample before it")
        << header() + row(2) << western << Problem::badLine << 2 << 0 << Edition::English
        << western;
    QTest::newRow("a value that is not finite")
        << header() + row(1) + "2,\"24.12.2010\",\"10:30:15\",nan,20.5,3.25,0.38\r\n"
        << western << Problem::badLine << 3 << 1 << Edition::English << western;
    QTest::newRow("a date a spreadsheet would evaluate")
        << header() + row(1) + row(2, "=1+1") << western << Problem::badLine << 3 << 1
        << Edition::English << western;
    QTest::newRow("the last line ended by LF alone")
        << header() + rows(1, 2) + row(3).chopped(2) + "\n"
        << western << Problem::badLine << 4 << 2 << Edition::English << western;
    QTest::newRow("a blank last line")
        << good + "\r\n"
        << western << Problem::badLine << 5 << 3 << Edition::English << western;
    // A last line without its line end is told as cut even when what is there still reads as a
    // row, as row(4) does without its final 8 and CR LF.
    QTest::newRow("the last line breaks off")
        << good + row(4).left(30) << western << Problem::lineCut << 5 << 3 << Edition::English
        << western;
    QTest::newRow("the last line breaks off where it still reads as numbers")
        << good + row(4).chopped(3) << western << Problem::lineCut << 5 << 3 << Edition::English
        << western;
    // A 2 MiB date makes row 2 far longer than any row.
    QTest::newRow("a line longer than any row")
        << header() + row(1) + row(2, QByteArray(2 * 1024 * 1024, '1')) << western
        << Problem::lineTooLong << 3 << 1 << Edition::English << western;
    // These two rows bracket maximumRowBytes: a line of exactly that many bytes, CR LF included,
    // reaches the row check and is only bad, while one byte fewer of content with no line end at
    // all is already too long.
    QTest::newRow("a last line with no end, longer than any row")
        << good + QByteArray(output::maximumRowBytes - 1, '7') << western << Problem::lineTooLong
        << 5 << 3 << Edition::English << western;
    QTest::newRow("a line just as long as a row can be: only wrong")
        << good + QByteArray(output::maximumRowBytes - 2, '7') + "\r\n"
        << western << Problem::badLine << 5 << 3 << Edition::English << western;

    // 0x81 stands for nothing in either code page; 0x8E is Ž in Windows-1252
    // but nothing in Windows-1254.
    QTest::newRow("a byte no character in the code page")
        << header() + row(1) + row(2, "24.12.2010", "10:30:15 \x81") << western
        << Problem::invalidByte << 3 << 1 << Edition::English << western;
    const QByteArray turkishHeader = header(Edition::Turkish, turkish);
    // The header decides the code page: the Turkish header gives 1254 even though the computer
    // prefers 1252, and the row's bytes are then read in 1254 with no invalid byte.
    QTest::newRow("Turkish file from a Turkish computer, opened on a Western one")
        << turkishHeader + row(1, "24 Ara 2010 Cuma", "10:30:15 \xDD\xDE") << western
        << Problem::none << 0 << 1 << Edition::Turkish << turkish;
    QTest::newRow("a Western letter in a Turkish file")
        << turkishHeader + row(1) + row(2, "24.12.2010", "10:30:15 \x8E") << western
        << Problem::invalidByte << 3 << 1 << Edition::Turkish << turkish;
    QTest::newRow("the same letter in a Western file")
        << header() + row(1, "24.12.2010", "10:30:15 \x8E") << western << Problem::none << 0 << 1
        << Edition::English << western;
    // A header that reads alike in both code pages leaves the preferred code page chosen.
    QTest::newRow("German header read in the preferred code page")
        << header(Edition::German) + row(1) << turkish << Problem::none << 0 << 1 << Edition::German
        << turkish;

    const int capacity = model::SampleStore::capacity;
    const QByteArray full = header() + rows(1, capacity);
    QTest::newRow("a full recording")
        << full << western << Problem::none << 0 << capacity << Edition::English << western;
    QTest::newRow("one sample more than a recording holds")
        << full + row(capacity + 1) << western << Problem::tooManyRows << capacity + 2 << capacity
        << Edition::English << western;
}

void TestOpenedRecording::contentsAreToldWithTheirLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(CodePage, preferred);
    QFETCH(Problem, problem);
    QFETCH(int, line);
    QFETCH(int, samples);
    QFETCH(Edition, edition);
    QFETCH(CodePage, codePage);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recording.csv"));
    QVERIFY(writeFile(path, bytes));

    const OpenedRecording opened = output::openRecording(path, preferred);
    QCOMPARE(opened.problem, problem);
    QCOMPARE(opened.line, line);
    QCOMPARE(int(opened.samples.size()), samples);
    // Edition and code page are only known once a header has been found.
    if (problem != Problem::noHeader) {
        QCOMPARE(opened.edition, edition);
        QCOMPARE(opened.codePage, codePage);
    }
    // Splitting on LF leaves each line's CR in place, so adding LF back gives the row's bytes;
    // lines[0] is the header, and sample k is lines[k + 1].
    const QList<QByteArray> lines = bytes.split('\n');
    for (int k = 0; k < samples; ++k) {
        const output::CsvRow& sample = opened.samples[std::size_t(k)];
        QCOMPARE(sample.value, (std::array<double, 4>{1.5, 20.5, 3.25, 0.38}));
        // Every text as the file holds it, in the code page found.
        QCOMPARE(row(k + 1, encoded(sample.date, codePage), encoded(sample.time, codePage)),
                 lines[k + 1] + '\n');
        // No text may carry a replacement character, which would mean a byte was read as no
        // character.
        QVERIFY(!sample.date.contains(QChar::ReplacementCharacter));
        QVERIFY(!sample.time.contains(QChar::ReplacementCharacter));
    }
}

void TestOpenedRecording::onlyTheUsersRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Problem>("problem");
    QTest::newRow("nothing there") << QStringLiteral("missing") << Problem::vanished;
    QTest::newRow("a link to a recording") << QStringLiteral("link") << Problem::link;
    QTest::newRow("a link to nothing") << QStringLiteral("dangling") << Problem::link;
    QTest::newRow("a FIFO no one writes") << QStringLiteral("fifo") << Problem::fifo;
    QTest::newRow("a device") << QStringLiteral("device") << Problem::device;
    QTest::newRow("a folder") << QStringLiteral("folder") << Problem::folder;
    QTest::newRow("a socket") << QStringLiteral("socket") << Problem::notAFile;
    QTest::newRow("another user's recording") << QStringLiteral("foreign") << Problem::otherUser;
    QTest::newRow("larger than any recording") << QStringLiteral("large") << Problem::tooLarge;
    QTest::newRow("a recording not to be read")
        << QStringLiteral("unreadable") << Problem::unreadable;
}

void TestOpenedRecording::onlyTheUsersRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(Problem, problem);
    QTemporaryDir dir;
    const QString recording = dir.filePath(QStringLiteral("recording.csv"));
    // A whole recording sits beside the chosen path, so the link kinds point to a file that would
    // open without a problem.
    QVERIFY(writeFile(recording, header() + rows(1, 3)));
    QString path = dir.filePath(QStringLiteral("chosen.csv"));
    // The path in the file system's own encoding, for the POSIX calls.
    const QByteArray native = QFile::encodeName(path);

    // Each kind puts a different thing at path; for 'missing' no branch runs and nothing is there.
    if (kind == QLatin1String("link")) {
        QVERIFY(QFile::link(recording, path));
    } else if (kind == QLatin1String("dangling")) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.csv")), path));
    } else if (kind == QLatin1String("fifo")) {
        // A FIFO with no writer: under POSIX a blocking open for reading waits until a writer
        // appears.
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        path = QStringLiteral("/dev/null");
    } else if (kind == QLatin1String("folder")) {
        path = dir.path();
    } else if (kind == QLatin1String("socket")) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path needs room for the path and its terminating zero, which the zero-initialised
        // address already holds.
        QVERIFY(size_t(native.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        // bind creates the socket's file at path, and the file stays after close; the result is
        // checked only after close, so the descriptor is closed either way.
        const int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::close(fd);
        QCOMPARE(bound, 0);
    } else if (kind == QLatin1String("foreign")) {
        // Only root can give a file away; it goes to user and group id 65534, which differ from
        // root's 0.
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QVERIFY(QFile::copy(recording, path));
        QCOMPARE(::chown(native.constData(), 65534, 65534), 0);
    } else if (kind == QLatin1String("large")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Valid content is written first and the file is then resized past the limit, so its size
        // alone is what is wrong.
        QVERIFY(file.write(header() + rows(1, 3)) > 0);
        QVERIFY(file.resize(output::maximumRecoveryFileBytes + 1));
    } else if (kind == QLatin1String("unreadable")) {
        if (::geteuid() == 0)
            QSKIP("root reads a file whatever its mode");
        QVERIFY(QFile::copy(recording, path));
        // Leaves only the owner's write permission, so the file exists and is the user's but
        // cannot be read.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }

    const OpenedRecording opened = output::openRecording(path, CodePage::windows1252);
    QCOMPARE(opened.problem, problem);
    // None of these kinds gets as far as reading a line, so line stays 0 and no sample is kept.
    QCOMPARE(opened.line, 0);
    QVERIFY(opened.samples.empty());
    // Only the unreadable kind carries the system's own reason.
    QCOMPARE(opened.systemReason.isEmpty(), problem != Problem::unreadable);
}

void TestOpenedRecording::fileChangedWhileReadIsRefused_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<Problem>("problem");
    QTest::newRow("left alone") << QStringLiteral("none") << Problem::none;
    QTest::newRow("a line added, as by a program still recording")
        << QStringLiteral("append") << Problem::changed;
    QTest::newRow("written over with as many bytes")
        << QStringLiteral("rewrite") << Problem::changed;
    QTest::newRow("another file put in its place") << QStringLiteral("replace") << Problem::changed;
    QTest::newRow("removed") << QStringLiteral("remove") << Problem::vanished;
}

// The file is changed between the reads of its bytes, as another program
// could at any moment.
void TestOpenedRecording::fileChangedWhileReadIsRefused()
{
    QFETCH(QString, change);
    QFETCH(Problem, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recording.csv"));
    const QByteArray bytes = header() + rows(1, 40);
    QVERIFY(writeFile(path, bytes));

    // openRecording takes this as its third argument and uses it to read the opened file up to
    // limit bytes. It reads the first 100 bytes, changes the file on disk as the row says, then
    // reads the rest through the same open file.
    const auto changing = [&](QFile& file, qint64 limit) {
        QByteArray read = file.read(100);
        if (change == QLatin1String("append")) {
            QFile other(path);
            if (other.open(QIODevice::Append))
                other.write(row(41));
        } else if (change == QLatin1String("rewrite")) {
            QFile other(path);
            if (other.open(QIODevice::ReadWrite)) {
                // Rewrites the last six bytes, the 0.38 and CR LF of row 40, as 0.39 and CR LF, so
                // the size stays the same; the modification time is also set 5 seconds ahead.
                other.seek(bytes.size() - 6);
                other.write("0.39\r\n");
                other.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                  QFileDevice::FileModificationTime);
            }
        } else if (change == QLatin1String("replace")) {
            const QString other = dir.filePath(QStringLiteral("new.csv"));
            // rename puts a file with the very same bytes in place of path while the open file
            // still reads the old one, so the refusal cannot rest on the bytes alone.
            if (writeFile(other, bytes))
                ::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData());
        } else if (change == QLatin1String("remove")) {
            // The open file can still be read after the removal, yet the row expects vanished
            // rather than changed.
            QFile::remove(path);
        }
        return read + file.read(limit - read.size());
    };
    const OpenedRecording opened = output::openRecording(path, CodePage::windows1252, changing);
    QCOMPARE(opened.problem, problem);
    // Any refusal keeps no samples at all; only the unchanged file gives its 40.
    QCOMPARE(int(opened.samples.size()), problem == Problem::none ? 40 : 0);
}

void TestOpenedRecording::exportOpensAndWritesTheSameBytes_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<CodePage>("codePage");
    QTest::addColumn<CodePage>("preferred");
    QTest::addColumn<QString>("suffix");
    const CodePage western = CodePage::windows1252;
    const CodePage turkish = CodePage::windows1254;
    // Each row pairs the edition and code page written with the preferred code page of the
    // computer opening the file, and a suffix that puts letters of the edition's own into every
    // time text.
    QTest::newRow("English") << Edition::English << western << western << QString();
    QTest::newRow("English with a 12-hour clock")
        << Edition::English << western << western << QStringLiteral(" PM");
    QTest::newRow("German, texts with umlauts")
        << Edition::German << western << western << QStringLiteral(u" Uhr \u00E4\u00DF");
    QTest::newRow("Turkish, Turkish letters")
        << Edition::Turkish << turkish << turkish << QStringLiteral(u" \u00D6S \u0131\u015F");
    QTest::newRow("Turkish, opened on a Western computer")
        << Edition::Turkish << turkish << western << QStringLiteral(u" \u00D6S \u0130\u011F");
    QTest::newRow("German, opened on a Turkish computer")
        << Edition::German << western << turkish << QStringLiteral(u" \u00E4");
    // Written in 1252, the Turkish letter in the suffix becomes ?, both in the export and in the
    // export written again.
    QTest::newRow("Turkish edition on a Western computer: letters it lacks are ?")
        << Edition::Turkish << western << western << QStringLiteral(u" \u011F");
}

// EXPORT's file opened, its samples put in a new store and exported again in
// the edition and code page found: the very same bytes.
void TestOpenedRecording::exportOpensAndWritesTheSameBytes()
{
    QFETCH(Edition, edition);
    QFETCH(CodePage, codePage);
    QFETCH(CodePage, preferred);
    QFETCH(QString, suffix);
    QTemporaryDir dir;
    TestClock clock;
    model::SampleStore store(clock);
    store.initialiseStore();
    // 2000 samples span five years of dates and repeat each time text five times.
    record(store, clock, 2000, suffix);
    const QByteArray exported =
        exportBytes(store, edition, codePage, dir.filePath(QStringLiteral("export.csv")));
    QVERIFY(!exported.isEmpty());

    const OpenedRecording opened =
        output::openRecording(dir.filePath(QStringLiteral("export.csv")), preferred);
    QCOMPARE(opened.problem, Problem::none);
    QCOMPARE(opened.edition, edition);
    // An English or German header reads alike in both code pages.
    QCOMPARE(opened.codePage, edition == Edition::Turkish ? codePage : preferred);
    model::SampleStore again(clock);
    again.initialiseStore();
    // restoreSamples returns how many samples it put in the store; all of them must come back.
    QCOMPARE(output::restoreSamples(again, opened.samples), store.count());
    // Writing again in the edition and code page that openRecording found must reproduce every
    // byte of the first export.
    QCOMPARE(exportBytes(again, opened.edition, opened.codePage,
                         dir.filePath(QStringLiteral("again.csv"))),
             exported);
}

// Each problem's message names the file as the system writes paths, and the
// line where there is one, in words of the edition's own.
void TestOpenedRecording::everyProblemHasItsTextInEveryEdition()
{
    // A path with a blank, shown with the system's separators, must appear whole in every message.
    const QString path = QStringLiteral("/home/user/Documents/meter data.csv");
    const QString shown = QDir::toNativeSeparators(path);
    // A recording with no problem gets no text.
    QCOMPARE(output::openingProblemText(OpenedRecording(), path, Edition::English), QString());
    // Walks every problem from vanished to tooManyRows by number, so it depends on their order in
    // the enum; those from badLine on are about a line.
    for (int p = int(Problem::vanished); p <= int(Problem::tooManyRows); ++p) {
        OpenedRecording opened;
        opened.problem = Problem(p);
        const bool ofALine = opened.problem >= Problem::badLine;
        // 50002 is a line number that occurs nowhere else in the message, so finding it shows the
        // line is told.
        opened.line = ofALine ? 50002 : 0;
        opened.systemReason = QStringLiteral("Input/output error");
        for (const int samples : {0, 1, 7}) {
            // 0, 1 and 7 samples before the line; only 7 is looked for, as ' 7 ' with blanks, so a
            // 7 inside another number does not count.
            opened.samples.assign(std::size_t(samples), output::CsvRow());
            const QString english = output::openingProblemText(opened, path, Edition::English);
            for (const Edition edition : lang::allEditions) {
                const QString text = output::openingProblemText(opened, path, edition);
                const QString name = QStringLiteral("problem %1, %2 samples, %3: %4")
                                         .arg(p)
                                         .arg(samples)
                                         .arg(QLatin1String(lang::editionName(edition)), text);
                QVERIFY2(text.contains(shown), qPrintable(name));
                // No '%' may remain, so every placeholder has been filled.
                QVERIFY2(!text.contains(QLatin1Char('%')), qPrintable(name));
                QVERIFY2(text.contains(QStringLiteral("50002")) == ofALine, qPrintable(name));
                // Every edition but English must word the message differently from English.
                QVERIFY2(edition == Edition::English || text != english, qPrintable(name));
                // The samples before a line are told when there are any.
                QVERIFY2(text.contains(QStringLiteral(" 7 ")) == (ofALine && samples == 7),
                         qPrintable(name));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestOpenedRecording)
#include "test_openedrecording.moc"

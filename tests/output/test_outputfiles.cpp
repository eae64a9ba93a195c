/*
 * Runs the report and the CSV export end to end over a SampleStore, with a scripted Save dialog,
 * set clocks and a sink that records messages, all noting to one shared log. It checks the written
 * bytes against worked examples per locale and edition, and the order of dialog calls, clock reads
 * and the resync after each run. It checks that a failing target is reported while the store, an
 * existing file and the folder stay as they were, and that files longer than the line buffer keep
 * every line. Each test adds its own samples to the shared store, and cleanup empties it along
 * with the log, the messages and the locale.
 */
#include "clock.h"
#include "csvexport.h"
#include "encodedlinefile.h"
#include "messagesink.h"
#include "meterframe.h"
#include "recordingsink.h"
#include "samplereport.h"
#include "samplestore.h"
#include "scriptedsavedialog.h"
#include "texts.h"
#include "userformats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using lang::Edition;
using output::OutputResult;

// Declared so these types can serve as QTest data columns.
Q_DECLARE_METATYPE(lang::Edition)
Q_DECLARE_METATYPE(output::OutputResult::Status)

namespace {

enum class Operation { report, csv };

// A clock whose texts the test sets; reads go to the shared log when it has one.
class SetClock : public model::Clock
{
public:
    // A moment's texts are this clock's current ones.
    QString dateTextAt(qint64) override { return dateText(); }
    // Like dateTextAt, this ignores the moment and goes through timeText, so such reads are logged
    // too.
    QString timeTextAt(qint64) override { return timeText(); }
    // With no log, reads go unnoted; the store's clock is made this way.
    explicit SetClock(QStringList* log = nullptr) : m_log(log) {}
    // Default texts, used until a test sets its own between appends.
    QString date = QStringLiteral("12/24/2010");
    QString time = QStringLiteral("10:31:02 AM");

    QString dateText() override
    {
        if (m_log)
            *m_log << QStringLiteral("date");
        return date;
    }
    QString timeText() override
    {
        if (m_log)
            *m_log << QStringLiteral("time");
        return time;
    }

private:
    QStringList* m_log;
};

struct Sample
{
    // Values in decimal as they should come out of the store; time is the text the store's clock
    // gives for this sample.
    double velocity, temperature, flow, area;
    const char* time;
};

// The smallest float at or above v, so that the store's cut to a few
// decimals gives v back.
float atLeast(double v)
{
    // Example: 23.4 as a float is about 23.3999996, below 23.4, so the next float up, about
    // 23.4000015, is taken. Truncated to one decimal it stores 23.4, where the nearest float would
    // have stored 23.3.
    float f = float(v);
    if (double(f) < v)
        f = std::nextafter(f, INFINITY);
    return f;
}

void append(model::SampleStore& store, SetClock& clock, const Sample& sample)
{
    meterlink::MeterFrame frame;
    frame.velocityValue = atLeast(sample.velocity);
    frame.temperatureValue = atLeast(sample.temperature);
    frame.flowValue = atLeast(sample.flow);
    frame.areaValue = atLeast(sample.area);
    // Set before appending, because the store reads the clock during the append.
    clock.time = QString::fromUtf8(sample.time);
    // The frame goes through readingOf, so values arrive as a received frame would give them.
    store.appendSample(meterlink::readingOf(frame).channels);
}

QByteArray blanks(int n)
{
    return QByteArray(n, ' ');
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A fixed text that matches no expected content, so a missing or unreadable file fails the
    // comparison.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("(cannot be read)");
    return file.readAll();
}

} // namespace

class TestOutputFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void writtenFilesMatchWorkedExamples_data();
    void writtenFilesMatchWorkedExamples();
    void dialogClockAndResyncInOrder_data();
    void dialogClockAndResyncInOrder();
    void unwritableTargetIsReportedAndNothingLost_data();
    void unwritableTargetIsReportedAndNothingLost();
    void fileLargerThanTheBufferHoldsEveryLine_data();
    void fileLargerThanTheBufferHoldsEveryLine();

private:
    // The operation as the main window runs it: then a failure is told and
    // reception handed back.
    OutputResult::Status run(Operation operation, output::SaveDialog& dialog, model::Clock& clock,
                             const output::OutputFormat& format);

    // The shared log of dialog calls, logged clock reads and resyncs, kept in the order they
    // happen.
    QStringList m_log;
    RecordingSink m_messages;
    SetClock m_storeClock;
    // Declared after m_storeClock, so the clock already exists when the store is built with it.
    model::SampleStore m_store{m_storeClock};
};

// The system's reasons in messages are compared in the C locale's words.
void TestOutputFiles::initTestCase()
{
    std::setlocale(LC_ALL, "C");
}

void TestOutputFiles::cleanup()
{
    // Rows of the file test switch the locale, so each test starts back in C with an empty log,
    // message sink and store.
    std::setlocale(LC_ALL, "C");
    m_log.clear();
    m_messages = RecordingSink();
    m_store.initialiseStore();
}

OutputResult::Status TestOutputFiles::run(Operation operation, output::SaveDialog& dialog,
                                          model::Clock& clock, const output::OutputFormat& format)
{
    // Only the report takes a clock; the export gets none, so it cannot cause date or time reads.
    const OutputResult result = operation == Operation::report
                                    ? output::saveReport(m_store, dialog, clock, format)
                                    : output::exportCsv(m_store, dialog, format);
    // Only a failure produces a message, with title and text in the format's edition.
    if (result.status == OutputResult::failed)
        m_messages.showMessage(lang::text(lang::TXT_MSG_TITLE, format.edition),
                               output::failureText(result, format.edition));
    // Logged after every run whatever its status, so each test can count resyncs.
    m_log << QStringLiteral("resync");
    return result.status;
}

void TestOutputFiles::writtenFilesMatchWorkedExamples_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("times"); // the two samples', then the report's
    QTest::addColumn<QByteArray>("expected");

    // Every line, the last one included, ends with CR LF.
    const QByteArray crlf("\r\n");
    // Headers are single bytes of the edition's code page and are compared byte for byte.
    const QByteArray germanHeader("Nr.   Datum   Zeit   Geschwindigkeit   Temperatur   "
                                  "Volumenstrom (CMM)   Str\xF6mungsquerschnitt (m\xB2)");
    const QByteArray turkishHeader(
        "NO.   TAR\xDDH   ZAMAN   HIZ(m/s)    SICAKLIK(C)     AKI\xDE(CMM)     ALAN(m2)");

    // Widths traced: the title fills 28 columns (14 letters plus 14 blanks), and each row starts
    // with its number in 3 columns and then 11 blanks. Times fill 14 columns (11 characters plus 3
    // blanks), and each value fills 14 (0.55 plus 10 blanks, 27.36 plus 9).
    QTest::newRow("report, English in en_US")
        << QByteArray("en_US.UTF-8") << Edition::English << Operation::report << "12/24/2010"
        << QStringList{"10:30:15 AM", "10:30:16 AM", "10:31:02 AM"}
        << "Samples Report" + blanks(14) + "12/24/2010" + blanks(4) + "10:31:02 AM" + crlf +
               "NO.   DATE   TIME   VELOCITY(m/s)   TEMPERATURE(C)   FLOW(CMM)   AREA(m2)" + crlf +
               " 1 " + blanks(11) + "12/24/2010" + blanks(4) + "10:30:15 AM" + blanks(3) + "0.55" +
               blanks(10) + "23.4" + blanks(10) + "12.5" + blanks(10) + "0.38" + crlf + " 2 " +
               blanks(11) + "12/24/2010" + blanks(4) + "10:30:16 AM" + blanks(3) + "1.2" +
               blanks(11) + "23.4" + blanks(10) + "27.36" + blanks(9) + "0.38" + crlf;
    // Same widths with a comma as decimal sign: the 8-character time gets 6 blanks, and the
    // 15-letter title gets 13.
    QTest::newRow("report, German in de_DE: comma, code page 1252")
        << QByteArray("de_DE.UTF-8") << Edition::German << Operation::report << "24.12.2010"
        << QStringList{"10:30:15", "10:30:16", "10:31:02"}
        << "Beispiel Report" + blanks(13) + "24.12.2010" + blanks(4) + "10:31:02" + crlf +
               germanHeader + crlf + " 1 " + blanks(11) + "24.12.2010" + blanks(4) + "10:30:15" +
               blanks(6) + "0,55" + blanks(10) + "23,4" + blanks(10) + "12,5" + blanks(10) +
               "0,38" + crlf + " 2 " + blanks(11) + "24.12.2010" + blanks(4) + "10:30:16" +
               blanks(6) + "1,2" + blanks(11) + "23,4" + blanks(10) + "27,36" + blanks(9) + "0,38" +
               crlf;
    QTest::newRow("report, Turkish in tr_TR: comma, code page 1254")
        << QByteArray("tr_TR.UTF-8") << Edition::Turkish << Operation::report << "24.12.2010"
        << QStringList{"10:30:15", "10:30:16", "10:31:02"}
        << "Rapor \xF6rnekleri" + blanks(13) + "24.12.2010" + blanks(4) + "10:31:02" + crlf +
               turkishHeader + crlf + " 1 " + blanks(11) + "24.12.2010" + blanks(4) + "10:30:15" +
               blanks(6) + "0,55" + blanks(10) + "23,4" + blanks(10) + "12,5" + blanks(10) +
               "0,38" + crlf + " 2 " + blanks(11) + "24.12.2010" + blanks(4) + "10:30:16" +
               blanks(6) + "1,2" + blanks(11) + "23,4" + blanks(10) + "27,36" + blanks(9) + "0,38" +
               crlf;
    // Texts are quoted and numbers left bare without padding; the third time is unused because the
    // export takes no clock.
    QTest::newRow("export, English in en_US")
        << QByteArray("en_US.UTF-8") << Edition::English << Operation::csv << "12/24/2010"
        << QStringList{"10:30:15 AM", "10:30:16 AM", "unused"}
        << QByteArray(R"~("NO.","DATE","TIME","VELOCITY(m/s)","TEMPERATURE(C)","FLOW(CMM)",)~"
                      R"~("AREA(m2)")~") +
               crlf + R"(1,"12/24/2010","10:30:15 AM",0.55,23.4,12.5,0.38)" + crlf +
               R"(2,"12/24/2010","10:30:16 AM",1.2,23.4,27.36,0.38)" + crlf;
    // The export keeps the period in every edition; only the header texts and their code page
    // change.
    QTest::newRow("export, German in de_DE: still a period")
        << QByteArray("de_DE.UTF-8") << Edition::German << Operation::csv << "24.12.2010"
        << QStringList{"10:30:15", "10:30:16", "unused"}
        << QByteArray("\"Nr.\",\"Datum\",\"Zeit\",\"Geschwindigkeit\",\"Temperatur\","
                      "\"Volumenstrom (CMM)\",\"Str\xF6mungsquerschnitt (m\xB2)\"") +
               crlf + R"(1,"24.12.2010","10:30:15",0.55,23.4,12.5,0.38)" + crlf +
               R"(2,"24.12.2010","10:30:16",1.2,23.4,27.36,0.38)" + crlf;
    QTest::newRow("export, Turkish in tr_TR: code page 1254")
        << QByteArray("tr_TR.UTF-8") << Edition::Turkish << Operation::csv << "24.12.2010"
        << QStringList{"10:30:15", "10:30:16", "unused"}
        << QByteArray("\"NO.\",\"TAR\xDDH\",\"ZAMAN\",\"HIZ (m/s)\",\"SICAKLIK(C)\","
                      "\"AKI\xDE(CMM)\",\"ALAN(m2)\"") +
               crlf + R"(1,"24.12.2010","10:30:15",0.55,23.4,12.5,0.38)" + crlf +
               R"(2,"24.12.2010","10:30:16",1.2,23.4,27.36,0.38)" + crlf;
}

void TestOutputFiles::writtenFilesMatchWorkedExamples()
{
    QFETCH(QByteArray, locale);
    QFETCH(Edition, edition);
    QFETCH(Operation, operation);
    QFETCH(QString, date);
    QFETCH(QStringList, times);
    QFETCH(QByteArray, expected);

    // The locale must be installed on the machine; without it the row is skipped rather than
    // failed.
    if (!std::setlocale(LC_ALL, locale.constData()))
        QSKIP(qPrintable("locale " + locale + " is not generated here (see locale-gen)"));

    m_storeClock.date = date;
    // The time text is copied into the clock within this statement, while the buffer from
    // qPrintable still exists.
    append(m_store, m_storeClock, {0.55, 23.4, 12.5, 0.38, qPrintable(times[0])});
    append(m_store, m_storeClock, {1.2, 23.4, 27.36, 0.38, qPrintable(times[1])});
    // A second clock gives the report its own date and time, apart from the samples' clock.
    SetClock clock;
    clock.date = date;
    clock.time = times[2];

    QTemporaryDir dir;
    // The path the dialog gives is used as given.
    const QString path = dir.filePath(QStringLiteral("samples"));
    ScriptedSaveDialog dialog(m_log);
    dialog.answer = path;
    const model::LocaleFormats formats;
    output::OutputFormat format = output::OutputFormat::of(edition, formats);

    QCOMPARE(run(operation, dialog, clock, format), OutputResult::written);
    QCOMPARE(readAll(path), expected);
    // Exactly one file under the given name: no extension is added and nothing else is left in the
    // folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"samples"});
    QVERIFY(m_messages.texts.isEmpty());
    QCOMPARE(m_log.count(QStringLiteral("resync")), 1);
}

void TestOutputFiles::dialogClockAndResyncInOrder_data()
{
    QTest::addColumn<QList<Operation>>("operations");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::addColumn<OutputResult::Status>("expectedResult");

    // Filter texts as the scripted dialog logs them, with the filter prefix.
    const QString reportFilter = QStringLiteral("filter text files (*.txt)|*.txt");
    const QString csvFilter = QStringLiteral("filter csv files (*.csv)|*.csv");
    // The clock is read, date then time, only after the dialog has returned a path.
    QTest::newRow("report: its title and name, clock read after the dialog, resync last")
        << QList<Operation>{Operation::report} << false << Edition::English
        << QStringList{"title Save report",
                       reportFilter,
                       "name meter-report",
                       "show title=Save report",
                       "date",
                       "time",
                       "resync"}
        << OutputResult::written;
    // A cancelled report reads no clock but still resyncs.
    QTest::newRow("report cancelled: clock not read, resync")
        << QList<Operation>{Operation::report} << true << Edition::English
        << QStringList{"title Save report", reportFilter, "name meter-report",
                       "show title=Save report", "resync"}
        << OutputResult::cancelled;
    QTest::newRow("export: title, filter and name, resync last")
        << QList<Operation>{Operation::csv} << false << Edition::English
        << QStringList{"title Export to CSV", csvFilter, "name meter-data",
                       "show title=Export to CSV", "resync"}
        << OutputResult::written;
    // The Turkish title and file name reach the dialog, while the filter stays the same.
    QTest::newRow("export cancelled: resync")
        << QList<Operation>{Operation::csv} << true << Edition::Turkish
        << QStringList{"title CSV olarak dışa aktar", csvFilter, "name olcum-verileri",
                       "show title=CSV olarak dışa aktar", "resync"}
        << OutputResult::cancelled;
    // One dialog serves both runs, so the report's title must replace the export's before the
    // dialog is shown again.
    QTest::newRow("report after an export shows its own title")
        << QList<Operation>{Operation::csv, Operation::report} << false << Edition::German
        << QStringList{"title Als CSV exportieren",
                       csvFilter,
                       "name Messwerte",
                       "show title=Als CSV exportieren",
                       "resync",
                       "title Bericht speichern",
                       reportFilter,
                       "name Messbericht",
                       "show title=Bericht speichern",
                       "date",
                       "time",
                       "resync"}
        << OutputResult::written;
}

void TestOutputFiles::dialogClockAndResyncInOrder()
{
    QFETCH(QList<Operation>, operations);
    QFETCH(bool, cancel);
    QFETCH(Edition, edition);
    QFETCH(QStringList, expectedLog);
    QFETCH(OutputResult::Status, expectedResult);

    // One sample, so a written file has at least one row.
    append(m_store, m_storeClock, {1, 20, 2, 0.5, "10:30:15 AM"});
    // This clock logs its reads into the same log as the dialog, which makes their order
    // checkable.
    SetClock clock(&m_log);
    QTemporaryDir dir;
    ScriptedSaveDialog dialog(m_log);
    // An empty answer stands for the dialog being cancelled.
    dialog.answer = cancel ? QString() : dir.filePath(QStringLiteral("out"));
    output::OutputFormat format;
    format.edition = edition;

    for (const Operation operation : operations)
        QCOMPARE(run(operation, dialog, clock, format), expectedResult);
    QCOMPARE(m_log, expectedLog);
    // The folder holds a file exactly when the run was not cancelled.
    QCOMPARE(QDir(dir.path()).isEmpty(), cancel);
    QVERIFY(m_messages.texts.isEmpty());
}

void TestOutputFiles::unwritableTargetIsReportedAndNothingLost_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("target"); // under the test's folder unless absolute
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("sizeLimit"); // the file may not grow beyond a few KiB

    for (const Operation operation : {Operation::report, Operation::csv}) {
        const char* name = operation == Operation::report ? "report" : "export";
        // Both operations try each target, with report or export in the row name.
        QTest::addRow("%s into a folder that does not exist", name)
            << operation << "missing/out.txt"
            << "No such file or directory" << false;
        // plain is created as a file below, so a path through it fails with Not a directory.
        QTest::addRow("%s into a plain file used as a folder", name) << operation << "plain/out.txt"
                                                                     << "Not a directory" << false;
        // Writes to this device fail for lack of space; the row is skipped where the device does
        // not exist.
        QTest::addRow("%s onto a full disk", name) << operation << "/dev/full"
                                                   << "No space left on device" << false;
        // With the 4096-byte file size limit set below, the 200 rows cannot all be written, so the
        // write fails partway.
        QTest::addRow("%s over an existing file, failing halfway", name)
            << operation << "existing.txt"
            << "File too large" << true;
        // No reason: the pipe is refused unopened, with a text of its own.
        QTest::addRow("%s onto a named pipe nobody reads", name)
            << operation << "pipe" << QString() << false;
    }
}

void TestOutputFiles::unwritableTargetIsReportedAndNothingLost()
{
    QFETCH(Operation, operation);
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QFETCH(bool, sizeLimit);

    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(target);
    if (target.startsWith(u'/') && !QFileInfo::exists(target))
        QSKIP(qPrintable(target + " does not exist on this machine"));
    // Both plain and existing.txt get this content; existing.txt must still hold it after the
    // failed run.
    const QByteArray oldContent("the samples of yesterday\r\n");
    for (const char* name : {"plain", "existing.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(oldContent);
    }
    // A named pipe with no reader; the alarm below ends the run if opening it blocks.
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600) ==
            0);
    // 200 samples make either file larger than 4096 bytes.
    for (int k = 0; k < 200; ++k)
        append(m_store, m_storeClock, {1.5, 20, 3.25, 0.5, "10:30:15 AM"});

    ScriptedSaveDialog dialog(m_log);
    dialog.answer = path;
    SetClock clock;
    output::OutputFormat format;
    format.edition = Edition::German;

    rlimit oldLimit{};
    // The current limit is saved so it can be put back after the run.
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    // Ignoring SIGXFSZ makes a write past the size limit fail with File too large instead of
    // ending the process.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    if (sizeLimit) {
        rlimit limit = oldLimit;
        // Only the soft limit is lowered, to 4096 bytes.
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // An open that waits (on the pipe) ends the test here instead of hanging it.
    ::alarm(10);
    const OutputResult::Status result = run(operation, dialog, clock, format);
    ::alarm(0);
    // Limit and signal are restored before the checks, because a failing QCOMPARE returns early
    // and would leave them in force.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldSignal);

    QCOMPARE(result, OutputResult::failed);
    QCOMPARE(m_messages.titles, QStringList{lang::text(lang::TXT_MSG_TITLE, Edition::German)});
    // Pipe rows expect the text for a target that is not a file, filled with the path; other rows
    // expect the write-error text filled with the path and the system's reason.
    QCOMPARE(m_messages.texts,
             QStringList{
                 reason.isEmpty()
                     ? lang::text(lang::TXT_FILE_NOT_A_FILE, Edition::German).arg(path)
                     : lang::text(lang::TXT_FILE_WRITE_ERROR, Edition::German).arg(path, reason)});
    QCOMPARE(m_log.count(QStringLiteral("resync")), 1);
    // The failure leaves all 200 samples in the store.
    QCOMPARE(m_store.count(), 200);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("existing.txt"))), oldContent);
    // Only the three entries made above remain: a failed run leaves no partial or extra file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{"existing.txt", "pipe", "plain"}));
    struct stat device
    {
    };
    // /dev/full, where present, is still a character device after the run.
    QVERIFY(::stat("/dev/full", &device) != 0 || S_ISCHR(device.st_mode));
}

void TestOutputFiles::fileLargerThanTheBufferHoldsEveryLine_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::newRow("report") << Operation::report;
    QTest::newRow("export") << Operation::csv;
}

void TestOutputFiles::fileLargerThanTheBufferHoldsEveryLine()
{
    QFETCH(Operation, operation);

    // 3000 rows make the file more than twice the flush size, which is checked below.
    const int count = 3000;
    for (int k = 1; k <= count; ++k)
        append(m_store, m_storeClock, {0.001 * k, 20, 1.5 * k, 0.25, "10:30:15 AM"});
    QTemporaryDir dir;
    ScriptedSaveDialog dialog(m_log);
    dialog.answer = dir.filePath(QStringLiteral("many"));
    SetClock clock;

    QCOMPARE(run(operation, dialog, clock, output::OutputFormat()), OutputResult::written);
    const QByteArray content = readAll(dialog.answer);
    QVERIFY(content.size() > 2 * output::EncodedLineFile::flushSize);
    QVERIFY(content.endsWith("\r\n"));
    // Dropping the final LF keeps split from adding an empty last part, and each line then ends in
    // CR.
    const QList<QByteArray> lines = content.chopped(1).split('\n');
    // The report has a title line and a header; the export has only a header.
    const int headerLines = operation == Operation::report ? 2 : 1;
    QCOMPARE(lines.size(), count + headerLines);
    for (int k = 1; k <= count; ++k) {
        const QByteArray& line = lines[k + headerLines - 1];
        const QByteArray number = QByteArray::number(k);
        const QByteArray start = operation == Operation::report ? " " + number + " " : number + ",";
        // Every row, including those around each flush, must be whole: its own number first and
        // the area last.
        QVERIFY2(line.startsWith(start) && line.endsWith("0.25\r"), line.constData());
    }
}

QTEST_GUILESS_MAIN(TestOutputFiles)
#include "test_outputfiles.moc"

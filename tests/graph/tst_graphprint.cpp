#include "frmgraphshow.h"
#include "graphfixture.h"
#include "systemgraphprinter.h"
#include "texts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

#include <cmath>

using namespace graph;

namespace {

const QStringList adminPaths{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")};

QString tool(const QString& name)
{
    const QString path = QStandardPaths::findExecutable(name);
    return path.isEmpty() ? QStandardPaths::findExecutable(name, adminPaths) : path;
}

// Runs a tool to its end; returns its standard output, or a null string on failure.
QString run(const QString& program, const QStringList& arguments, QString* errorText = nullptr)
{
    QProcess process;
    process.start(tool(program), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        if (errorText)
            *errorText = QString::fromLocal8Bit(process.readAllStandardError());
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()) + QLatin1String("");
}

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Where the PDF printer puts the pages of this user's jobs.
QStringList pdfOutputDirs()
{
    QStringList dirs{QStringLiteral("/var/spool/cups-pdf/ANONYMOUS")};
    if (const passwd* user = getpwuid(geteuid()))
        dirs << QString::fromLocal8Bit(user->pw_dir) + QStringLiteral("/PDF");
    return dirs;
}

QStringList pdfFiles()
{
    QStringList files;
    for (const QString& dir : pdfOutputDirs()) {
        for (const QFileInfo& info :
             QDir(dir).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            files << info.absoluteFilePath();
    }
    return files;
}

std::array<float, 4> wave(int k)
{
    const double t = k / 25.0;
    return {float(3000 + 2500 * std::sin(t)), float(1500 + 1000 * std::cos(t)),
            float(4500 + 800 * std::sin(2 * t)), 2000};
}

// Pixels in which one colour channel (0 red, 1 green, 2 blue) clearly leads the
// other two: a thin trace comes out blended with the paper at low resolution.
int pixelsLedBy(const QImage& image, int channel)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const std::array<int, 3> rgb{c.red(), c.green(), c.blue()};
            const int lead = rgb[std::size_t(channel)];
            const int others =
                std::max(rgb[std::size_t((channel + 1) % 3)], rgb[std::size_t((channel + 2) % 3)]);
            if (lead - others > 60)
                ++n;
        }
    }
    return n;
}

// The smallest rectangle holding every pixel close to colour.
QRect boundsOf(const QImage& image, const QColor& colour)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 8 && std::abs(c.green() - colour.green()) < 8 &&
                std::abs(c.blue() - colour.blue()) < 8)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

// Prints through a private print scheduler with a PDF queue, started and
// stopped by this test; the scheduler's socket is the only server the
// process talks to.
class TestGraphPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void noDefaultPrinterTakesTheFailurePath();
    void printsOneLandscapePageWithTheTraces();

private:
    bool startScheduler();

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_schedulerProblem;
};

void TestGraphPrint::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("CUPS_SERVER", QFile::encodeName(m_dir.filePath(QStringLiteral("cups.sock"))));
    if (!startScheduler())
        qWarning("print scheduler not started: %s", qPrintable(m_schedulerProblem));
}

bool TestGraphPrint::startScheduler()
{
    const QString cupsd = tool(QStringLiteral("cupsd"));
    if (cupsd.isEmpty() || tool(QStringLiteral("lpadmin")).isEmpty()) {
        m_schedulerProblem = QStringLiteral("cupsd or lpadmin is not installed");
        return false;
    }
    // The scheduler runs filters as another user: they must reach the spool.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                            QFileDevice::ExeGroup);
    const QString root = m_dir.path();
    for (const char* sub : {"spool/tmp", "cache", "state", "log", "ppd"})
        QDir(root).mkpath(QLatin1String(sub));
    const QString files =
        QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                       "CacheDir %1/cache\nStateDir %1/state\n"
                       "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                       "PageLog %1/log/page_log\nSandboxing Relaxed\n")
            .arg(root);
    const QString conf =
        QStringLiteral("Listen %1/cups.sock\nBrowsing No\nLogLevel warn\nDefaultAuthType None\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                       "</Policy>\n")
            .arg(root);
    if (!writeFile(root + QStringLiteral("/cups-files.conf"), files) ||
        !writeFile(root + QStringLiteral("/cupsd.conf"), conf)) {
        m_schedulerProblem = QStringLiteral("cannot write the scheduler's configuration");
        return false;
    }
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + "/cupsd.conf",
                          QStringLiteral("-s"), root + "/cups-files.conf"});
    if (!m_cupsd.waitForStarted(5000)) {
        m_schedulerProblem = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 15000) {
        if (m_cupsd.state() != QProcess::Running) {
            m_schedulerProblem =
                QStringLiteral("cupsd ended: ") + QString::fromLocal8Bit(m_cupsd.readAll());
            return false;
        }
        if (!run(QStringLiteral("lpstat"), {QStringLiteral("-r")}).isNull())
            return true;
        QTest::qWait(100);
    }
    m_schedulerProblem = QStringLiteral("cupsd did not answer within 15 s");
    return false;
}

void TestGraphPrint::cleanupTestCase()
{
    if (m_cupsd.state() == QProcess::Running) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000))
            m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
}

void TestGraphPrint::noDefaultPrinterTakesTheFailurePath()
{
    // The private scheduler has no queue yet (or is not running): no default printer.
    FixedClock clock;
    model::SampleStore store(clock);
    GraphSettings settings;
    SystemGraphPrinter printer;
    RecordingSink sink;
    FrmGraphShow window(store, settings, printer, sink);
    fillStore(store, clock, 300, wave, [&] { window.graphnewdata(); });
    const QImage before = window.plotImage();
    const QStringList pdfsBefore = pdfFiles();

    window.printsub();
    QCOMPARE(sink.titles, QStringList{lang::text(lang::TXT_PRINT_TITLE)});
    QCOMPARE(sink.texts, QStringList{lang::text(lang::TXT_PRINT_ERROR)});
    QCOMPARE(window.plotImage(), before);
    QString error;
    QVERIFY(!printer.printImage(before, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(pdfFiles(), pdfsBefore);
}

void TestGraphPrint::printsOneLandscapePageWithTheTraces()
{
    if (m_cupsd.state() != QProcess::Running)
        QSKIP(qPrintable(QStringLiteral("no print scheduler: ") + m_schedulerProblem));
    if (geteuid() != 0)
        QSKIP("the PDF printer's backend runs only under a scheduler started as root");
    const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
    if (!QFile::exists(ppd) || !QFile::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")))
        QSKIP("the PDF printer (cups-pdf) is not installed");
    if (tool(QStringLiteral("pdfinfo")).isEmpty() || tool(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdfinfo and pdftoppm (poppler-utils) are not installed");

    QString problem;
    QVERIFY2(!run(QStringLiteral("lpadmin"),
                  {"-p", "meter-pdf", "-E", "-v", "cups-pdf:/", "-P", ppd}, &problem)
                  .isNull(),
             qPrintable(problem));
    QVERIFY2(!run(QStringLiteral("lpadmin"), {"-d", "meter-pdf"}, &problem).isNull(),
             qPrintable(problem));

    FixedClock clock;
    model::SampleStore store(clock);
    GraphSettings settings;
    SystemGraphPrinter printer;
    RecordingSink sink;
    FrmGraphShow window(store, settings, printer, sink);
    fillStore(store, clock, 300, wave, [&] { window.graphnewdata(); });
    const QImage before = window.plotImage();
    const QStringList pdfsBefore = pdfFiles();

    window.printsub();
    QVERIFY2(sink.texts.isEmpty(), qPrintable(sink.texts.join(QLatin1Char(' '))));
    QCOMPARE(window.plotImage(), before);

    // The page is there once the backend has written the PDF's end and the
    // queue holds no job any more; a busy machine may take its time.
    QString pdf;
    const auto pdfComplete = [&pdf] {
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const bool ended = file.readAll().trimmed().endsWith("%%EOF");
        return ended && run(QStringLiteral("lpstat"), {QStringLiteral("-o")}).trimmed().isEmpty();
    };
    QElapsedTimer waited;
    waited.start();
    while ((pdf.isEmpty() || !pdfComplete()) && waited.elapsed() < 60000) {
        QTest::qWait(200);
        for (const QString& file : pdfFiles()) {
            if (!pdfsBefore.contains(file))
                pdf = file;
        }
    }
    QVERIFY2(!pdf.isEmpty(), "no page came out of the PDF printer within 60 s");
    QVERIFY2(pdfComplete(), "the printed page was not complete within 60 s");
    const auto removePdf = qScopeGuard([&] { QFile::remove(pdf); });

    const QString stem = m_dir.filePath(QStringLiteral("page"));
    QVERIFY(
        !run(QStringLiteral("pdftoppm"), {"-png", "-r", "50", "-singlefile", pdf, stem}).isNull());
    const QImage page(stem + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    page.save(QStringLiteral(METER_ARTIFACTS_DIR "/graph-printed-page.png"));
    // A landscape job: the window's long side runs along the sheet's long side,
    // whichever way the sheet itself is described, and nearly fills it.
    const QRect printed = boundsOf(page, QColor(224, 224, 224));
    QVERIFY(printed.isValid());
    const bool sheetIsWide = page.width() > page.height();
    QVERIFY2(sheetIsWide ? printed.width() > printed.height() : printed.height() > printed.width(),
             qPrintable(QStringLiteral("sheet %1 x %2, printed window %3 x %4")
                            .arg(page.width())
                            .arg(page.height())
                            .arg(printed.width())
                            .arg(printed.height())));
    QVERIFY(std::max(printed.width(), printed.height()) >
            0.8 * std::max(page.width(), page.height()));
    QVERIFY(pixelsLedBy(page, 0) > 20);
    QVERIFY(pixelsLedBy(page, 1) > 20);
    QVERIFY(pixelsLedBy(page, 2) > 20);
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
}

QTEST_MAIN(TestGraphPrint)
#include "tst_graphprint.moc"

/*
 * Prints the graph window through a private print scheduler, covering both a host with no default
 * printer and one with a default PDF queue. Each case fills a sample store through the window's
 * own update path, calls printsub and checks three things: the messages sent to the recording
 * sink, that the on-screen plot is unchanged, and what reaches the scheduler's PDF output.
 * initTestCase must run first, because it points the print system at the private scheduler. A
 * scheduler that fails to start only logs a warning; the printing case then skips when no PDF
 * queue can be added.
 */
#include "frmgraphshow.h"
#include "graphfixture.h"
#include "printscheduler.h"
#include "systemgraphprinter.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace graph;

namespace {

// Four channels on one time base. With t = k / 25 a sine period spans about 157 samples, so 300
// samples show almost two. Channel 0 swings over 500..5500, channel 1 over 500..2500, channel 2
// over 3700..5300, and channel 3 stays flat at 2000.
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
            // Example: a pixel of (200, 90, 100) for channel 0 gives 200 - 100 = 100 and counts;
            // white paper and greys give 0 and never count.
            if (lead - others > 60)
                ++n;
        }
    }
    return n;
}

// The smallest rectangle holding every pixel close to colour.
QRect boundsOf(const QImage& image, const QColor& colour)
{
    // Stays a null rectangle when no pixel matches, which landscapeProblem then receives as the
    // bounds.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The tolerance is under 8 per channel, so (224, 224, 224) accepts 217..231 in each of
            // red, green and blue.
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
    QTemporaryDir m_dir;
    PrintScheduler m_scheduler;
};

void TestGraphPrint::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before any printer is looked up, so that the CUPS client in this process reaches only
    // the scheduler's socket.
    qputenv("CUPS_SERVER", QFile::encodeName(m_scheduler.socketPath()));
    if (!m_scheduler.start())
        qWarning("print scheduler not started: %s", qPrintable(m_scheduler.problem()));
}

void TestGraphPrint::cleanupTestCase()
{
    m_scheduler.stop();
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
    // The callback after each sample lets the window draw as it does when samples arrive live.
    fillStore(store, clock, 300, wave, [&] { window.graphnewdata(); });
    const QImage before = window.plotImage();
    const auto pdfsBefore = PrintScheduler::pdfFiles();
    QVERIFY(!printer.hasPrinter());

    window.printsub();
    // Exactly one title and one error text: the failure is reported once, through the sink.
    QCOMPARE(sink.titles, QStringList{lang::text(lang::TXT_PRINT_TITLE)});
    QCOMPARE(sink.texts, QStringList{lang::text(lang::TXT_PRINT_ERROR)});
    QCOMPARE(window.plotImage(), before);
    QString error;
    // Printing directly must also fail and fill in the error text, not just fail through the
    // window.
    QVERIFY(!printer.printImage(before, &error));
    QVERIFY(!error.isEmpty());
    // An unchanged list shows that no job reached a PDF queue.
    QCOMPARE(PrintScheduler::pdfFiles(), pdfsBefore);
}

void TestGraphPrint::printsOneLandscapePageWithTheTraces()
{
    // Runs per case, so the no-printer case, which comes first in declaration order, still sees no
    // queue.
    if (!m_scheduler.addDefaultPdfQueue())
        QSKIP(qPrintable(m_scheduler.problem()));

    FixedClock clock;
    model::SampleStore store(clock);
    GraphSettings settings;
    SystemGraphPrinter printer;
    RecordingSink sink;
    FrmGraphShow window(store, settings, printer, sink);
    fillStore(store, clock, 300, wave, [&] { window.graphnewdata(); });
    const QImage before = window.plotImage();
    const auto pdfsBefore = PrintScheduler::pdfFiles();
    QVERIFY(printer.hasPrinter());

    window.printsub();
    QVERIFY2(sink.texts.isEmpty(), qPrintable(sink.texts.join(QLatin1Char(' '))));
    QCOMPARE(window.plotImage(), before);

    // An empty name means no new complete PDF appeared within 60 s.
    const QString pdf = PrintScheduler::waitForNewPdf(pdfsBefore, 60000);
    QVERIFY2(!pdf.isEmpty(), "no complete page came out of the PDF printer within 60 s");
    // Removes the PDF even when a later check fails, so a following run starts from the same list
    // of files.
    const auto removePdf = qScopeGuard([&] { QFile::remove(pdf); });

    const QImage page = PrintScheduler::renderPage(pdf, m_dir.filePath(QStringLiteral("page")), 50);
    QVERIFY(!page.isNull());
    page.save(QStringLiteral(METER_ARTIFACTS_DIR "/graph-printed-page.png"));
    // The window's face, light grey, marks where it was printed.
    const QString problem =
        PrintScheduler::landscapeProblem(page.size(), boundsOf(page, QColor(224, 224, 224)));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Every trace colour must appear on the page with more than 20 pixels of its own, after
    // blending with the paper.
    QVERIFY(pixelsLedBy(page, 0) > 20);
    QVERIFY(pixelsLedBy(page, 1) > 20);
    QVERIFY(pixelsLedBy(page, 2) > 20);
    const QString info = PrintScheduler::run(QStringLiteral("pdfinfo"), {pdf});
    // pdfinfo's report must show exactly one page.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
}

QTEST_MAIN(TestGraphPrint)
#include "tst_graphprint.moc"

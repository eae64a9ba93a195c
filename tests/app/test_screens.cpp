// The built program on screens of the sizes laptops and desktops have, at the
// scales their users choose: a real X server of that size with a window
// manager, the simulated meter on a pseudo-terminal, and the window's place
// as the X server has it.
#include "panellayout.h"
#include "simulatedmeter.h"

#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// An X server of one screen of the given size, with a window manager.
class XSession
{
public:
    explicit XSession(const QSize& screen)
    {
        // The server picks a free display number and writes it once it listens.
        m_server.start(QStringLiteral("Xvfb"),
                       {"-displayfd", "1", "-noreset", "-screen", "0",
                        QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                        "-nolisten", "tcp"});
        if (!m_server.waitForStarted())
            return;
        QDeadlineTimer deadline(10000);
        while (!m_server.canReadLine() && m_server.state() == QProcess::Running &&
               !deadline.hasExpired())
            m_server.waitForReadyRead(100);
        const QByteArray number = m_server.readLine().trimmed();
        if (number.isEmpty())
            return;
        m_display = QStringLiteral(":") + QString::fromLatin1(number);
        m_windowManager.setProcessEnvironment(environment());
        m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_windowManager.setStandardOutputFile(QProcess::nullDevice());
        m_windowManager.start(QStringLiteral("openbox"), {});
        m_windowManager.waitForStarted();
        // The window manager has taken the screen once it names itself on the
        // root; a test then finds the window where it is anyway.
        m_managed = QTest::qWaitFor(
            [this] {
                return run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
                    .contains("window id");
            },
            20000);
    }

    ~XSession()
    {
        for (QProcess* process : {&m_windowManager, &m_server}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
        }
    }

    // Empty when the server did not start.
    QString display() const { return m_display; }
    bool isManaged() const { return m_managed; }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
        return environment;
    }

    // Runs a client to its end and gives its standard output.
    QByteArray run(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        process.waitForFinished(15000);
        return process.readAllStandardOutput().trimmed();
    }

    // A top-level window's place and size on the screen, in the screen's pixels.
    QRect windowGeometry(const QString& window) const
    {
        // "X=181\nY=177\nWIDTH=917\nHEIGHT=669..." from --shell.
        QRect geometry;
        const QString shell = QString::fromLatin1(
            run(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", window}));
        for (const QString& line : shell.split(u'\n')) {
            const int value = line.section(u'=', 1).toInt();
            if (line.startsWith(QLatin1String("X=")))
                geometry.moveLeft(value);
            else if (line.startsWith(QLatin1String("Y=")))
                geometry.moveTop(value);
            else if (line.startsWith(QLatin1String("WIDTH=")))
                geometry.setWidth(value);
            else if (line.startsWith(QLatin1String("HEIGHT=")))
                geometry.setHeight(value);
        }
        return geometry;
    }

    // The window's pixels as the X server shows them.
    QImage windowImage(const QString& window) const
    {
        return QImage::fromData(run(QStringLiteral("import"), {"-window", window, "png:-"}), "PNG");
    }

private:
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
    bool m_managed = false;
};

} // namespace

class TestScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowShowsWholeOnTheScreen_data();
    void windowShowsWholeOnTheScreen();
};

void TestScreens::initTestCase()
{
    for (const char* tool : {"Xvfb", "xdotool", "openbox", "xprop"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed; scripts/test.sh installs it")
                                 .arg(QLatin1String(tool))));
}

void TestScreens::windowShowsWholeOnTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("scale");
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)})
        for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0})
            QTest::addRow("%dx%d at %g", screen.width(), screen.height(), scale) << screen << scale;
    // Smaller than the design itself: a netbook, an old projector.
    for (const double scale : {1.0, 1.5})
        QTest::addRow("1024x600 at %g", scale) << QSize(1024, 600) << scale;
    QTest::addRow("800x600 at 1") << QSize(800, 600) << 1.0;
}

// Whole inside the screen, centred, in the design's proportions; at the
// user's scale where that fits, else as large as the screen allows, but never
// below the design's own size in the screen's pixels (Qt leaves widgets half
// painted there): on a screen smaller than that, at that size, from the edge
// on the side that does not fit. Painted whole in every case.
void TestScreens::windowShowsWholeOnTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(double, scale);

    const XSession session(screen);
    QVERIFY2(!session.display().isEmpty(), "Xvfb did not start");
    QVERIFY2(session.isManaged(), "the window manager did not take the screen");
    SimulatedMeter meter({"--interval-ms", "200"});
    QVERIFY(!meter.portName().isEmpty());
    QTemporaryDir data;

    QProcess program;
    QProcessEnvironment environment = session.environment();
    environment.insert(QStringLiteral("METER_PORT"), meter.portName());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(qEnvironmentVariable("METER_PROGRAM"), {});
    QVERIFY(program.waitForStarted());
    const auto stopProgram = qScopeGuard([&program] {
        program.kill();
        program.waitForFinished(5000);
    });

    const QString window = QString::fromLatin1(session.run(
        QStringLiteral("xdotool"), {"search", "--sync", "--onlyvisible", "--name", "^METER$"}));
    QVERIFY2(!window.isEmpty(), "the main window did not appear");
    const QRect onScreen(QPoint(0, 0), screen);
    const QSize design(panellayout::mainWidth, panellayout::mainHeight);
    const QSize atScale(qRound(design.width() * scale), qRound(design.height() * scale));
    const bool fits = onScreen.size().expandedTo(atScale) == onScreen.size();
    const bool tooSmall = onScreen.size().expandedTo(design) != onScreen.size();
    QRect geometry;
    if (tooSmall) {
        QTRY_VERIFY_WITH_TIMEOUT((geometry = session.windowGeometry(window)).size() == design,
                                 10000);
        QTest::qWait(300);
        geometry = session.windowGeometry(window);
        QCOMPARE(geometry.size(), design);
        // Centred on the side that fits, from the edge on the one that does not.
        const auto expected = [](int screenSide, int windowSide) {
            return std::max(0, (screenSide - windowSide) / 2);
        };
        QVERIFY(std::abs(geometry.x() - expected(screen.width(), design.width())) <= 1);
        QVERIFY(std::abs(geometry.y() - expected(screen.height(), design.height())) <= 1);
    }
    // Painted whole: the main window's own background shows through only in
    // the thin gaps between its panels, never where a panel left a part
    // unpainted.
    const auto unpainted = [&session, &window] {
        const QImage image = session.windowImage(window).convertToFormat(QImage::Format_RGB32);
        if (image.isNull())
            return -1.0;
        const QRgb background = qRgb(128, 255, 255);
        qint64 count = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            count += std::count(line, line + image.width(), background);
        }
        return double(count) / (qint64(image.width()) * image.height());
    };
    double share = 1.0;
    QTRY_VERIFY2_WITH_TIMEOUT((share = unpainted()) >= 0.0 && share < 0.01,
                              qPrintable(QStringLiteral("%1 % of the window is unpainted")
                                             .arg(share * 100.0, 0, 'f', 1)),
                              10000);
    if (tooSmall)
        return;
    // Placed once it is mapped; the window manager may move it once more.
    QTRY_VERIFY_WITH_TIMEOUT(onScreen.contains((geometry = session.windowGeometry(window))), 10000);
    QTest::qWait(300);
    geometry = session.windowGeometry(window);
    QVERIFY2(onScreen.contains(geometry),
             qPrintable(QStringLiteral("the window lies at %1,%2 %3x%4")
                            .arg(geometry.x())
                            .arg(geometry.y())
                            .arg(geometry.width())
                            .arg(geometry.height())));
    if (fits) {
        QVERIFY(std::abs(geometry.width() - atScale.width()) <= 1);
        QVERIFY(std::abs(geometry.height() - atScale.height()) <= 1);
    } else {
        // The side that limits it fills nearly all of the screen.
        const double used = std::max(double(geometry.width()) / screen.width(),
                                     double(geometry.height()) / screen.height());
        QVERIFY2(used > 0.97, qPrintable(QString::number(used)));
    }
    const double proportion = double(geometry.width()) / geometry.height();
    QVERIFY2(std::abs(proportion / (double(design.width()) / design.height()) - 1.0) < 0.01,
             qPrintable(QString::number(proportion)));
    QVERIFY(std::abs(geometry.center().x() - onScreen.center().x()) <= 1);
    QVERIFY(std::abs(geometry.center().y() - onScreen.center().y()) <= 1);
}

QTEST_GUILESS_MAIN(TestScreens)
#include "test_screens.moc"

// The built program as a person meets it: on a real X server with a window
// manager, fed by the simulated meter, driven by real mouse events from
// outside the program.
#include "qttranslations.h"
#include "recordingguard.h"
#include "recoveredrecording.h"
#include "simulatedmeter.h"
#include "texts.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>

namespace {

// Runs a command to its end and gives its standard output.
QByteArray run(const QString& program, const QStringList& arguments, const QString& display)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(15000);
    return process.readAllStandardOutput().trimmed();
}

// The samples in the recovery file of a program run; -1 when there is none.
int recoveredSamples(const QString& dataHome)
{
    const QString path =
        RecordingGuard::slotPath(QDir(dataHome).filePath(QStringLiteral("meter")), 1);
    if (!QFile::exists(path))
        return -1;
    return int(output::readRecoveryFile(path, output::CodePage::windows1252).samples.size());
}

// Whether the program has ended or ends within 10 s. (The event loop of the
// test may have seen it end already, which waitForFinished does not count.)
bool ended(QProcess& program)
{
    return program.state() == QProcess::NotRunning || program.waitForFinished(10000);
}

bool anyPixel(const QImage& image, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void programShowsFramesAndObeysTheMouse();
    void closeKeepsTheWindowUntilTheSamplesAreSettled();
    void killedProgramOffersItsRecordingBackFirst();
    void cleanup();

private:
    QString xdotool(const QStringList& arguments) const
    {
        return QString::fromLocal8Bit(run(QStringLiteral("xdotool"), arguments, m_display));
    }
    QImage screenshot() const;
    QPoint windowPosition(const QString& window) const;
    // Starts the built program on the port, its data in dataHome.
    void startProgram(QProcess& program, const QString& port, const QString& dataHome) const;
    // The visible windows titled exactly so. (The search ignores case, and the
    // main window "METER" and the English message boxes "meter" differ only there.)
    QStringList windowsTitled(const QString& title) const
    {
        QStringList exact;
        const QString found = xdotool({"search", "--onlyvisible", "--name", "."});
        for (const QString& id : found.split('\n', Qt::SkipEmptyParts))
            if (xdotool({"getwindowname", id}) == title)
                exact << id;
        return exact;
    }
    bool windowShown(const QString& title) const { return !windowsTitled(title).isEmpty(); }
    // The window titled so, waited for up to 10 s; empty when none came.
    QString waitForWindow(const QString& title) const
    {
        QDeadlineTimer deadline(10000);
        for (QStringList ids; !deadline.hasExpired(); QTest::qWait(100))
            if (!(ids = windowsTitled(title)).isEmpty())
                return ids.first();
        return QString();
    }
    // Answers the window titled so with text and then keys typed into it,
    // once it has the focus; true when the window then went away. A window
    // that has just appeared may not take the focus at once: it is tried again
    // while it stays.
    bool answer(const QString& title, const QStringList& keyNames, const QString& text = {}) const
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const QString window = waitForWindow(title);
            if (window.isEmpty())
                return false;
            // Real key presses (XTEST) go to the window with the focus.
            xdotool({"windowactivate", "--sync", window});
            if (!text.isEmpty())
                xdotool({"type", "--delay", "20", text});
            xdotool(QStringList{"key"} + keyNames);
            QDeadlineTimer deadline(3000);
            while (windowShown(title) && !deadline.hasExpired())
                QTest::qWait(100);
            if (!windowShown(title))
                return true;
        }
        return false;
    }
    // The title of the program's questions and messages in the built edition.
    static QString messageTitle() { return lang::text(lang::TXT_MSG_TITLE); }
    // Qt's own texts as the program shows them: in the built edition's
    // language, from the translations it loads.
    static QString qtText(const char* context, const char* text)
    {
        static const bool loaded =
            installQtTranslations(*QCoreApplication::instance(), lang::builtEdition());
        Q_UNUSED(loaded);
        return QCoreApplication::translate(context, text);
    }
    // The key that answers a question box Yes or No: its button's mnemonic.
    static QString yesKey() { return mnemonic(qtText("QPlatformTheme", "&Yes")); }
    static QString noKey() { return mnemonic(qtText("QPlatformTheme", "&No")); }
    static QString mnemonic(const QString& buttonText)
    {
        return buttonText.mid(buttonText.indexOf(QLatin1Char('&')) + 1, 1).toLower();
    }
    // The title of the report's Save dialog.
    static QString saveDialogTitle() { return lang::text(lang::TXT_REPORT_DIALOG_TITLE); }
    void clickClose(const QString& mainWindow) const
    {
        const QPoint at = windowPosition(mainWindow);
        xdotool({"mousemove", QString::number(at.x() + 880 + 14), QString::number(at.y() + 13 + 16),
                 "click", "1"});
    }

    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
    QTemporaryDir m_dir;
};

// Each test has an X server and a window manager of its own, so that no
// window, focus or key state of one test reaches the next.
void TestEndToEnd::init()
{
    for (const char* tool : {"Xvfb", "xdotool", "openbox", "import", "xprop"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed; scripts/test.sh installs it")
                                 .arg(QLatin1String(tool))));
    // A server or window manager a failed start left behind goes first.
    cleanup();
    // The server picks a display number that no other server holds and writes
    // it once it listens. The files in /tmp cannot tell: the sockets' abstract
    // names are shared with every other file-system root (a chroot, a
    // container on the same network), where a server of the same number makes
    // this one fail and lets our clients reach that one. Without -noreset the
    // server starts over whenever its last client leaves: a window manager
    // connecting just after a first look with xprop loses its connection.
    m_server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-noreset", "-screen", "0",
                                            "1280x1024x24", "-nolisten", "tcp"});
    QVERIFY(m_server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_server.canReadLine() || m_server.state() != QProcess::Running,
                             10000);
    const QByteArray number = m_server.readLine().trimmed();
    QVERIFY2(!number.isEmpty(), m_server.readAllStandardError().constData());
    m_display = QStringLiteral(":") + QString::fromLatin1(number);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    m_windowManager.setProcessEnvironment(environment);
    m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
    m_windowManager.start(QStringLiteral("openbox"), {});
    QVERIFY(m_windowManager.waitForStarted());
    // The window manager has taken the screen once it names itself on the
    // root; what a test then checks tells if it never does.
    const bool managed = QTest::qWaitFor(
        [this] {
            return run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"}, m_display)
                .contains(QLatin1String("window id"));
        },
        20000);
    if (!managed)
        qInfo("the window manager did not name itself on the root within 20 s (%s, exit %d): %s",
              m_windowManager.state() == QProcess::Running ? "running" : "ended",
              m_windowManager.exitCode(), m_windowManager.readAll().constData());
}

void TestEndToEnd::cleanup()
{
    for (QProcess* process : {&m_windowManager, &m_server}) {
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
    }
}

QImage TestEndToEnd::screenshot() const
{
    const QString file = m_dir.filePath(QStringLiteral("screen.png"));
    run(QStringLiteral("import"), {"-window", "root", file}, m_display);
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

QPoint TestEndToEnd::windowPosition(const QString& window) const
{
    // "X=181\nY=177\n..." from --shell.
    const QStringList lines = xdotool({"getwindowgeometry", "--shell", window}).split('\n');
    QPoint position;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("X=")))
            position.setX(line.mid(2).toInt());
        if (line.startsWith(QLatin1String("Y=")))
            position.setY(line.mid(2).toInt());
    }
    return position;
}

void TestEndToEnd::startProgram(QProcess& program, const QString& port,
                                const QString& dataHome) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("METER_PORT"), port);
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(qEnvironmentVariable("METER_PROGRAM"), {});
}

void TestEndToEnd::programShowsFramesAndObeysTheMouse()
{
    SimulatedMeter meter({"--interval-ms", "300", "--start-delay-ms", "3000"});
    QVERIFY(!meter.portName().isEmpty());

    QProcess program;
    startProgram(program, meter.portName(), m_dir.filePath(QStringLiteral("data-frames")));
    QVERIFY(program.waitForStarted());
    const auto stopProgram = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    });

    const QString window =
        xdotool({"search", "--sync", "--onlyvisible", "--name", "^METER$"}).section('\n', 0, 0);
    QVERIFY2(!window.isEmpty(), "the main window did not appear");
    const QPoint origin((1280 - 917) / 2, (1024 - 669) / 2);
    QTRY_COMPARE_WITH_TIMEOUT(windowPosition(window), origin, 10000);
    const QImage before = screenshot();

    // Frames arrive: the meter's display, the graph and the status strip change.
    const QRect lcd(origin + QPoint(40, 71 + 36), QSize(120, 144));
    const QRect plot(origin + QPoint(194 + 64, 71 + 64), QSize(632, 356));
    const QRect maximumVelocity(origin + QPoint(360, 550 + 20), QSize(160, 28));
    QImage during;
    const auto framesShown = [&] {
        during = screenshot();
        return before.copy(lcd) != during.copy(lcd) && anyPixel(during, plot, Qt::blue) &&
               anyPixel(during, plot, QColor(0, 255, 0)) &&
               before.copy(maximumVelocity) != during.copy(maximumVelocity);
    };
    QTRY_VERIFY_WITH_TIMEOUT(framesShown(), 20000);
    during.copy(QRect(origin, QSize(917, 669)))
        .save(QStringLiteral(METER_ARTIFACTS_DIR "/endtoend.png"));
    QVERIFY2(before.copy(lcd) != during.copy(lcd), "the meter display did not change");
    // At the full scale of 6000 the flow (blue) and the temperature (green)
    // lie just above the bottom edge; the velocity hides under the area trace.
    QVERIFY2(anyPixel(during, plot, Qt::blue) && anyPixel(during, plot, QColor(0, 255, 0)),
             "no flow or temperature trace in the graph");
    QVERIFY2(before.copy(maximumVelocity) != during.copy(maximumVelocity),
             "the status strip's maximum did not change");

    // A click on the HOLD / ZERO key reaches the meter.
    xdotool({"mousemove", QString::number(origin.x() + 114 + 24),
             QString::number(origin.y() + 71 + 338 + 15), "click", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(meter.keyLog().join('\n').contains("key 05"), 5000);

    // A drag on the toolbar's background moves the window.
    const QPoint grip = origin + QPoint(420, 8);
    xdotool({"mousemove", QString::number(grip.x()), QString::number(grip.y()), "mousedown", "1"});
    for (int step = 1; step <= 10; ++step) {
        xdotool({"mousemove", QString::number(grip.x() + 10 * step),
                 QString::number(grip.y() + 5 * step)});
        QTest::qWait(30);
    }
    xdotool({"mouseup", "1"});
    // The window manager moves the window from where the pointer is when the
    // program hands the drag over; on a busy machine that can be a step or
    // two into the drag. From there on the window follows the pointer.
    const auto followed = [](const QPoint& by) {
        return by.x() >= 10 && by.x() <= 100 && by.x() % 10 == 0 && by.y() * 2 == by.x();
    };
    QPoint moved = windowPosition(window);
    const auto settled = [&] {
        QTest::qWait(300);
        const QPoint now = windowPosition(window);
        const bool still = now == moved;
        moved = now;
        return still;
    };
    QTRY_VERIFY_WITH_TIMEOUT(settled() && followed(moved - origin), 10000);
    if (moved != origin + QPoint(100, 50))
        qInfo("the drag was handed over %d steps into it", (origin.x() + 100 - moved.x()) / 10);

    // Minimised and restored, the window goes on showing frames.
    xdotool({"mousemove", QString::number(moved.x() + 848 + 14),
             QString::number(moved.y() + 13 + 16), "click", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(
        run(QStringLiteral("xprop"), {"-id", window, "WM_STATE"}, m_display).contains("Iconic"),
        5000);
    QTest::qWait(1000);
    xdotool({"windowactivate", "--sync", window});
    QTRY_VERIFY_WITH_TIMEOUT(
        run(QStringLiteral("xprop"), {"-id", window, "WM_STATE"}, m_display).contains("Normal"),
        5000);
    QCOMPARE(windowPosition(window), moved);
    // The display holds (HOLD was pressed); the sample count goes on.
    const QRect sampleCount(moved + QPoint(194 + 568, 71 + 32), QSize(129, 19));
    const QImage restored = screenshot();
    QTRY_VERIFY_WITH_TIMEOUT(screenshot().copy(sampleCount) != restored.copy(sampleCount), 5000);

    // Closing asks about the recorded data; No ends the program, which closes the port.
    xdotool({"mousemove", QString::number(moved.x() + 880 + 14),
             QString::number(moved.y() + 13 + 16), "click", "1"});
    QVERIFY2(answer(messageTitle(), {noKey()}), "the save question did not take No");
    QVERIFY(ended(program));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// Yes, then a save that fails, or Yes, then Cancel: the window stays and
// recording goes on; a close answered No then ends the program.
void TestEndToEnd::closeKeepsTheWindowUntilTheSamplesAreSettled()
{
    SimulatedMeter meter({"--interval-ms", "200", "--start-delay-ms", "2000"});
    QVERIFY(!meter.portName().isEmpty());
    const QString dataHome = m_dir.filePath(QStringLiteral("data-close"));
    QProcess program;
    startProgram(program, meter.portName(), dataHome);
    QVERIFY(program.waitForStarted());
    const auto stopProgram = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    });
    const QString window = waitForWindow(QStringLiteral("METER"));
    QVERIFY2(!window.isEmpty(), "the main window did not appear");
    QTRY_VERIFY_WITH_TIMEOUT(recoveredSamples(dataHome) >= 5, 15000);

    // Yes, then a folder that does not exist: the message, then the window again.
    clickClose(window);
    QVERIFY2(answer(messageTitle(), {yesKey()}), "the save question did not take Yes");
    QVERIFY2(!waitForWindow(saveDialogTitle()).isEmpty(), "no Save dialog after Yes");
    QVERIFY(answer(saveDialogTitle(), {"Return"},
                   m_dir.filePath(QStringLiteral("missing/report.txt"))));
    QVERIFY2(!waitForWindow(messageTitle()).isEmpty(), "no message about the failure");
    screenshot().save(QStringLiteral(METER_ARTIFACTS_DIR "/endtoend-save-failed.png"));
    QVERIFY(answer(messageTitle(), {"Return"}));
    QVERIFY(windowShown(QStringLiteral("METER")));
    const int afterFailure = recoveredSamples(dataHome);
    QTRY_VERIFY_WITH_TIMEOUT(recoveredSamples(dataHome) > afterFailure, 5000);

    // Yes, then Cancel in the Save dialog: the window stays again.
    clickClose(window);
    QVERIFY(answer(messageTitle(), {yesKey()}));
    QVERIFY(answer(saveDialogTitle(), {"Escape"}));
    QVERIFY(windowShown(QStringLiteral("METER")));
    QCOMPARE(program.state(), QProcess::Running);
    const int afterCancel = recoveredSamples(dataHome);
    QTRY_VERIFY_WITH_TIMEOUT(recoveredSamples(dataHome) > afterCancel, 5000);

    // Escape: not now. The window stays and goes on recording.
    clickClose(window);
    QVERIFY(answer(messageTitle(), {"Escape"}));
    QVERIFY(windowShown(QStringLiteral("METER")));
    QCOMPARE(program.state(), QProcess::Running);
    const int afterEscape = recoveredSamples(dataHome);
    QTRY_VERIFY_WITH_TIMEOUT(recoveredSamples(dataHome) > afterEscape, 5000);

    // No: the program ends, and with it the recovery file.
    clickClose(window);
    QVERIFY(answer(messageTitle(), {noKey()}));
    QVERIFY(ended(program));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(recoveredSamples(dataHome), -1);
}

// Killed in the middle of a recording, the program asks at its next start,
// before its window appears, and Yes puts the recording back on the panels.
void TestEndToEnd::killedProgramOffersItsRecordingBackFirst()
{
    const QString dataHome = m_dir.filePath(QStringLiteral("data-killed"));
    int kept = 0;
    {
        SimulatedMeter meter({"--interval-ms", "100", "--start-delay-ms", "2000"});
        QProcess program;
        startProgram(program, meter.portName(), dataHome);
        QVERIFY(program.waitForStarted());
        QVERIFY(!waitForWindow(QStringLiteral("METER")).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(recoveredSamples(dataHome) >= 30, 15000);
        ::kill(pid_t(program.processId()), SIGKILL);
        QVERIFY(program.waitForFinished(5000));
        kept = recoveredSamples(dataHome);
    }

    // The meter of the next run sends nothing while the test looks.
    SimulatedMeter meter({"--interval-ms", "300", "--start-delay-ms", "600000"});
    QProcess program;
    startProgram(program, meter.portName(), dataHome);
    QVERIFY(program.waitForStarted());
    const auto stopProgram = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    });
    const QString question = waitForWindow(messageTitle());
    QVERIFY2(!question.isEmpty(), "no question at start");
    QVERIFY2(!windowShown(QStringLiteral("METER")), "the main window came before the question");
    screenshot().save(QStringLiteral(METER_ARTIFACTS_DIR "/endtoend-recovery-question.png"));
    QVERIFY(answer(messageTitle(), {yesKey()}));

    const QString window = waitForWindow(QStringLiteral("METER"));
    QVERIFY2(!window.isEmpty(), "the main window did not appear after Yes");
    const QPoint origin((1280 - 917) / 2, (1024 - 669) / 2);
    QTRY_COMPARE_WITH_TIMEOUT(windowPosition(window), origin, 10000);
    const QRect shownPlot(origin + QPoint(194 + 64, 71 + 64), QSize(632, 356));
    QTRY_VERIFY_WITH_TIMEOUT(anyPixel(screenshot(), shownPlot, Qt::blue), 10000);
    const QImage shown = screenshot();
    shown.copy(QRect(origin, QSize(917, 669)))
        .save(QStringLiteral(METER_ARTIFACTS_DIR "/endtoend-recovered.png"));
    const QRect plot(origin + QPoint(194 + 64, 71 + 64), QSize(632, 356));
    QVERIFY2(anyPixel(shown, plot, Qt::blue) && anyPixel(shown, plot, QColor(0, 255, 0)),
             "the recovered samples are not in the graph");
    QCOMPARE(recoveredSamples(dataHome), kept);

    clickClose(window);
    QVERIFY(answer(messageTitle(), {noKey()}));
    QVERIFY(ended(program));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(recoveredSamples(dataHome), -1);
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "test_endtoend.moc"

#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

// A desktop of a test's own: an X server (Xvfb, on a display number it picks
// itself), a window manager (openbox) and a D-Bus session bus, on which the
// accessibility bus is started on demand as on a desktop. Programs started
// with environment() see only this desktop.
class DesktopSession
{
public:
    // The tools it needs; the first one missing, or empty when all are there.
    static QString missingTool()
    {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "dbus-daemon"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return QLatin1String(tool);
        return QString();
    }

    DesktopSession() = default;
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;
    ~DesktopSession() { stop(); }

    // Starts the server, the bus and the window manager; false with a reason
    // in error() when one of them did not come up.
    bool start()
    {
        m_server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-noreset", "-screen", "0",
                                                "1280x1024x24", "-nolisten", "tcp"});
        const QString display = firstLine(m_server);
        if (display.isEmpty())
            return fail(QStringLiteral("Xvfb did not start"));
        m_display = QLatin1Char(':') + display;
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        m_busAddress = firstLine(m_bus);
        if (m_busAddress.isEmpty())
            return fail(QStringLiteral("the D-Bus session bus did not start"));
        m_windowManager.setProcessEnvironment(environment());
        m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
        m_windowManager.start(QStringLiteral("openbox"), {});
        if (!m_windowManager.waitForStarted())
            return fail(QStringLiteral("openbox did not start"));
        // The window manager has taken the screen once it names itself on the root.
        const bool managed = QTest::qWaitFor(
            [this] {
                return run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
                    .contains("window id");
            },
            20000);
        return managed || fail(QStringLiteral("openbox did not take the screen"));
    }

    void stop()
    {
        for (QProcess* process : {&m_windowManager, &m_bus, &m_server}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }

    QString error() const { return m_error; }
    QString display() const { return m_display; }

    // The system's environment, pointed at this desktop.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return environment;
    }

    // Runs a command on this desktop to its end (at most timeoutMs) and gives
    // its standard output, trimmed.
    QByteArray run(const QString& program, const QStringList& arguments,
                   int timeoutMs = 15000) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        process.waitForFinished(timeoutMs);
        return process.readAllStandardOutput().trimmed();
    }

    QString xdotool(const QStringList& arguments) const
    {
        return QString::fromLocal8Bit(run(QStringLiteral("xdotool"), arguments));
    }

private:
    static QString firstLine(QProcess& process)
    {
        if (!process.waitForStarted(5000))
            return QString();
        QDeadlineTimer deadline(10000);
        while (!process.canReadLine() && process.state() == QProcess::Running &&
               !deadline.hasExpired())
            process.waitForReadyRead(200);
        return QString::fromLocal8Bit(process.readLine()).trimmed();
    }
    bool fail(const QString& reason)
    {
        m_error = reason;
        return false;
    }

    QProcess m_server;
    QProcess m_bus;
    QProcess m_windowManager;
    QString m_display;
    QString m_busAddress;
    QString m_error;
};

#pragma once

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

// A raw pseudo-terminal pair whose master end the test writes itself, for
// byte timings the simulated meter does not produce.
class PtyPair
{
public:
    PtyPair()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_slaveName = QString::fromLocal8Bit(ptsname(m_master));
        termios mode{};
        tcgetattr(m_master, &mode);
        cfmakeraw(&mode);
        tcsetattr(m_master, TCSANOW, &mode);
        // Hold the slave open so the line never hangs up between the program's opens.
        m_slave = ::open(m_slaveName.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        if (m_slave >= 0) {
            tcgetattr(m_slave, &mode);
            cfmakeraw(&mode);
            tcsetattr(m_slave, TCSANOW, &mode);
        }
    }
    ~PtyPair()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    QString slaveName() const { return m_slaveName; }
    bool write(const QByteArray& bytes)
    {
        return ::write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slaveName;
};

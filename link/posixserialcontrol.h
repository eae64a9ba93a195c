#pragma once

#include "serialcontrol.h"

#include <atomic>

#include <termios.h>

namespace meterlink {

// The serial control on a POSIX terminal device (a USB-serial bridge, or a
// pseudo-terminal in tests): raw termios at 9600 8N1, poll() for the wait,
// an eventfd (a pipe where there is none) for wake(), write() for keys. The
// port is locked against a second program with flock(); a terminal that is
// another session's controlling terminal (a shell's) is refused, and the
// settings a port had are given back when it is closed.
class PosixSerialControl : public SerialControl
{
public:
    PosixSerialControl();
    ~PosixSerialControl() override;
    PosixSerialControl(const PosixSerialControl&) = delete;
    PosixSerialControl& operator=(const PosixSerialControl&) = delete;

    bool open(const QString& portName) override;
    OpenError openError() const override { return m_openError; }
    QString errorString() const override { return m_errorString; }
    bool isOpen() const override { return m_fd.load() >= 0; }
    void close() override;

    Wait waitForInput(int timeoutMs, bool watchInput) override;
    QByteArray readAvailable() override;
    bool hasUnreadInput() const override;

    void wake() override;
    bool output(const QByteArray& bytes) override;

private:
    bool fail(OpenError error, int errorNumber);
    void drainWake();

    std::atomic<int> m_fd{-1};
    int m_wakeRead = -1;   // eventfd, or the read end of the pipe
    int m_wakeWrite = -1;  // the same eventfd, or the write end of the pipe
    bool m_failed = false; // a read failed: the next wait says so
    termios m_saved{};     // the open port's settings before it was made raw
    bool m_restore = false;
    OpenError m_openError = OpenError::None;
    QString m_errorString;
};

} // namespace meterlink

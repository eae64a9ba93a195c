#pragma once

#include <QByteArray>
#include <QString>

namespace meterlink {

// The serial port as the link uses it: raw bytes in and out. The owner opens
// and closes it while no receiver thread runs on it; in between, one receiver
// thread waits on it and reads it, and any thread may write keys to it or wake
// the receiver.
class SerialControl
{
public:
    enum class OpenError {
        None,
        PermissionDenied,
        NotFound,
        InUseAsTerminal, // the controlling terminal of another program's session
        Other
    };
    // How a wait ended.
    enum class Wait {
        Input,   // bytes wait to be read
        Timeout, // the time given passed
        Woken,   // wake() was called
        Failed,  // the port stopped working (read error, device gone)
    };

    static constexpr int receiveBufferSize = 1024;

    virtual ~SerialControl() = default;

    // Opens the port at 9600 baud, 8 data bits, no parity, 1 stop bit, raw
    // bytes. On failure errorString() says why.
    virtual bool open(const QString& portName) = 0;
    virtual OpenError openError() const = 0;
    virtual QString errorString() const = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;

    // Receiver thread. Blocks until bytes wait (only when watchInput), until
    // timeoutMs passed (-1: no limit), until wake() is called, or until the
    // port fails. A wake() that came while no wait was in progress ends the
    // next wait at once.
    virtual Wait waitForInput(int timeoutMs, bool watchInput = true) = 0;
    // Receiver thread. The bytes that wait, removed, without blocking; empty
    // when none.
    virtual QByteArray readAvailable() = 0;
    // Any thread. Whether bytes wait that readAvailable would return.
    virtual bool hasUnreadInput() const = 0;

    // Any thread: ends the receiver's wait in progress, or its next one.
    virtual void wake() = 0;
    // Any thread, also beside a wait in progress: writes the bytes to the
    // line at once, without waiting for them to leave. False when the port
    // is closed or the system refused them.
    virtual bool output(const QByteArray& bytes) = 0;
};

} // namespace meterlink

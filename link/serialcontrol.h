#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace meterlink {

// The serial port as the link uses it: raw bytes in and out, and an event for
// every arrival of bytes, raised on the user-interface thread, one at a time,
// never nested.
class SerialControl : public QObject
{
    Q_OBJECT
public:
    enum class OpenError { None, PermissionDenied, NotFound, Other };

    static constexpr int receiveBufferSize = 1024;

    using QObject::QObject;

    // Opens the port at 9600 baud, 8 data bits, no parity, 1 stop bit, raw
    // bytes. On failure errorString() says why.
    virtual bool open(const QString& portName) = 0;
    virtual OpenError openError() const = 0;
    virtual QString errorString() const = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;

    // The bytes that have arrived and not been read yet, removed.
    virtual QByteArray readAll() = 0;
    // Whether bytes have arrived that readAll would not return yet or has not
    // returned: still with the system's driver, or unread here.
    virtual bool hasUnreadInput() const = 0;
    // Writes the bytes to the line at once, without waiting for them to leave.
    virtual void output(const QByteArray& bytes) = 0;

signals:
    // Bytes have arrived and wait to be read.
    void bytesArrived();
    // The port stopped working while open (read error, device gone).
    void portFailed();
};

} // namespace meterlink

#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace meterlink {

// The serial port as the acquisition uses it: a receive buffer whose waiting
// bytes can be counted, read or discarded, a receive threshold, and a receive
// event raised on the user-interface thread, one at a time, never nested.
class SerialControl : public QObject
{
    Q_OBJECT
public:
    // Kinds of the event reported by onComm.
    enum CommEvent { EventSend = 1, EventReceive = 2, EventError = 1000 };
    enum class OpenError { None, PermissionDenied, NotFound, Other };

    static constexpr int receiveBufferSize = 1024;
    static constexpr int transmitBufferSize = 512;

    using QObject::QObject;

    // Opens the port at 9600 baud, 8 data bits, no parity, 1 stop bit, raw
    // bytes, with the receive threshold at 0. On failure errorString() says why.
    virtual bool open(const QString& portName) = 0;
    virtual OpenError openError() const = 0;
    virtual QString errorString() const = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;

    // Bytes waiting in the receive buffer.
    virtual int inBufferCount() const = 0;
    // Milliseconds since the oldest waiting byte arrived; 0 when none waits.
    virtual qint64 waitingAgeMs() const = 0;
    // Throws the waiting bytes away.
    virtual void discardInput() = 0;
    // A receive event is raised when a chunk of bytes arrives and at least this
    // many bytes are then waiting; 0 raises none.
    virtual void setRThreshold(int bytes) = 0;
    virtual int rThreshold() const = 0;
    // All waiting bytes, removed from the buffer.
    virtual QByteArray input() = 0;
    // Writes the bytes to the line at once, without waiting for them to leave.
    virtual void output(const QByteArray& bytes) = 0;

signals:
    void onComm(int commEvent);
    // The port stopped working while open (read error, device gone).
    void portFailed();
};

} // namespace meterlink

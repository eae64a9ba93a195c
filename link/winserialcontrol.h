#pragma once

#include "serialcontrol.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

namespace meterlink {

// The serial control on a Windows COM port, through the Win32 communications
// functions: the port is opened for overlapped I/O, so that a read can wait on
// the receiver thread while a key is written from another. A read waits for
// its first byte and completes when the line pauses after it (an interval
// timeout of 1 ms, no total timeout), on Windows and under Wine alike, so
// every arrival is seen as soon as it has ended. Reads
// go into a buffer of the control's own; a read still pending when a wait
// times out or is woken stays pending for the next wait, so no byte is lost
// between two waits.
class WinSerialControl : public SerialControl
{
public:
    WinSerialControl();
    ~WinSerialControl() override;
    WinSerialControl(const WinSerialControl&) = delete;
    WinSerialControl& operator=(const WinSerialControl&) = delete;

    // portName: "COM5" (or already "\\.\COM5").
    bool open(const QString& portName) override;
    OpenError openError() const override { return m_openError; }
    QString errorString() const override { return m_errorString; }
    bool isOpen() const override;
    void close() override;

    Wait waitForInput(int timeoutMs, bool watchInput = true) override;
    QByteArray readAvailable() override;
    bool hasUnreadInput() const override;

    void wake() override;
    bool output(const QByteArray& bytes) override;

private:
    struct Handles;

    // Starts an overlapped read unless one is pending; a read that completes
    // at once adds its bytes to m_received. False when the port failed.
    bool startRead();
    // Takes the result of the pending read if it has completed (waiting for
    // it when wait is true). False when the port failed.
    bool finishRead(bool wait);
    void setOpenFailure(unsigned long error);

    // Hands the bytes of m_received out, leaving it empty.
    QByteArray takeReceived();

    std::unique_ptr<Handles> m_h;
    QByteArray m_received; // read from the port, not handed out yet
    // Whether m_received holds bytes or a read is pending, for other threads.
    std::atomic<bool> m_holding{false};
    std::atomic<bool> m_readPending{false};
    bool m_failed = false;
    OpenError m_openError = OpenError::None;
    QString m_errorString;
    std::mutex m_writeMutex;
};

} // namespace meterlink

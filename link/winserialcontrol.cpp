#include "winserialcontrol.h"

#include "linklog.h"
#include "systemreason.h"

#include <windows.h>

#include <QDeadlineTimer>

namespace meterlink {
namespace {

constexpr DWORD readChunk = 1024;
// A read ends once the line has been this long without a byte after its
// first one.
constexpr DWORD readIntervalMs = 1;

} // namespace

struct WinSerialControl::Handles
{
    HANDLE port = INVALID_HANDLE_VALUE;
    HANDLE readEvent = nullptr;  // manual reset, owned by the pending read
    HANDLE wakeEvent = nullptr;  // auto reset: one wake ends one wait
    HANDLE writeEvent = nullptr; // manual reset, owned by output
    OVERLAPPED read{};
    char buffer[readChunk];
};

WinSerialControl::WinSerialControl() : m_h(std::make_unique<Handles>())
{
    m_h->readEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_h->wakeEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_h->writeEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

WinSerialControl::~WinSerialControl()
{
    close();
    CloseHandle(m_h->readEvent);
    CloseHandle(m_h->wakeEvent);
    CloseHandle(m_h->writeEvent);
}

void WinSerialControl::setOpenFailure(unsigned long error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        m_openError = OpenError::PermissionDenied;
        break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        m_openError = OpenError::NotFound;
        break;
    default:
        m_openError = OpenError::Other;
        break;
    }
    m_errorString = lang::windowsReason(error);
}

bool WinSerialControl::open(const QString& portName)
{
    close();
    const QString device = portName.startsWith(QLatin1String("\\\\.\\"))
                               ? portName
                               : QStringLiteral("\\\\.\\") + portName;
    HANDLE port =
        CreateFileW(reinterpret_cast<const wchar_t*>(device.utf16()), GENERIC_READ | GENERIC_WRITE,
                    0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        setOpenFailure(GetLastError());
        return false;
    }

    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    bool configured = GetCommState(port, &dcb);
    if (configured) {
        dcb.BaudRate = CBR_9600;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fBinary = TRUE;
        dcb.fParity = FALSE;
        dcb.fOutxCtsFlow = FALSE;
        dcb.fOutxDsrFlow = FALSE;
        dcb.fDsrSensitivity = FALSE;
        dcb.fOutX = FALSE;
        dcb.fInX = FALSE;
        dcb.fErrorChar = FALSE;
        dcb.fNull = FALSE;
        dcb.fAbortOnError = FALSE;
        // The bridge is powered and listening with DTR and RTS raised; a port
        // without modem lines (a pseudo-terminal) refuses them, and then the
        // lines are left alone.
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
        configured = SetCommState(port, &dcb);
        if (!configured) {
            qCDebug(lcLink) << "the port refused DTR and RTS:"
                            << lang::windowsReason(GetLastError());
            dcb.fDtrControl = DTR_CONTROL_DISABLE;
            dcb.fRtsControl = RTS_CONTROL_DISABLE;
            configured = SetCommState(port, &dcb);
        }
    }
    // A read waits for its first byte as long as it takes and ends at the
    // first pause of the line after it: an interval timeout alone, whose
    // timing begins with the first byte, and no total timeout. The waiting
    // loop stays in charge of time (its deadline and the wake event), and a
    // chunk is timed when its read ends. This is the one way of reading on
    // every Windows: Wine times such reads as Windows documents them, while
    // it never ends a read that asks to come back at once with whatever is
    // there (MAXDWORD/MAXDWORD/n) on a pseudo-terminal.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = readIntervalMs;
    configured = configured && SetCommTimeouts(port, &timeouts) &&
                 PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    if (!configured) {
        setOpenFailure(GetLastError());
        m_openError = OpenError::Other;
        CloseHandle(port);
        return false;
    }
    DWORD errors = 0;
    ClearCommError(port, &errors, nullptr);

    m_h->port = port;
    m_readPending = false;
    takeReceived();
    m_failed = false;
    ResetEvent(m_h->wakeEvent);
    m_openError = OpenError::None;
    m_errorString.clear();
    return true;
}

bool WinSerialControl::isOpen() const
{
    return m_h->port != INVALID_HANDLE_VALUE;
}

void WinSerialControl::close()
{
    if (m_h->port == INVALID_HANDLE_VALUE)
        return;
    if (m_readPending) {
        CancelIoEx(m_h->port, &m_h->read);
        DWORD transferred = 0;
        GetOverlappedResult(m_h->port, &m_h->read, &transferred, TRUE);
        m_readPending = false;
    }
    CloseHandle(m_h->port);
    m_h->port = INVALID_HANDLE_VALUE;
    takeReceived();
}

bool WinSerialControl::startRead()
{
    if (m_readPending)
        return true;
    m_h->read = OVERLAPPED{};
    m_h->read.hEvent = m_h->readEvent;
    ResetEvent(m_h->readEvent);
    // The count of a read that completes at once comes from its overlapped
    // result as well.
    if (ReadFile(m_h->port, m_h->buffer, readChunk, nullptr, &m_h->read)) {
        m_readPending = true;
        return finishRead(false);
    }
    const DWORD error = GetLastError();
    if (error == ERROR_IO_PENDING) {
        m_readPending = true;
        return true;
    }
    qCDebug(lcLink) << "a read failed:" << lang::windowsReason(error);
    m_failed = true;
    return false;
}

bool WinSerialControl::finishRead(bool wait)
{
    if (!m_readPending)
        return true;
    DWORD transferred = 0;
    if (!GetOverlappedResult(m_h->port, &m_h->read, &transferred, wait ? TRUE : FALSE)) {
        const DWORD error = GetLastError();
        if (error == ERROR_IO_INCOMPLETE)
            return true;
        m_readPending = false;
        qCDebug(lcLink) << "a read failed:" << lang::windowsReason(error);
        m_failed = true;
        return false;
    }
    m_readPending = false;
    m_received.append(m_h->buffer, qsizetype(transferred));
    m_holding = !m_received.isEmpty();
    return true;
}

SerialControl::Wait WinSerialControl::waitForInput(int timeoutMs, bool watchInput)
{
    if (m_h->port == INVALID_HANDLE_VALUE || m_failed)
        return Wait::Failed;
    if (!watchInput) {
        // A read in progress keeps what arrives for a later wait.
        switch (WaitForSingleObject(m_h->wakeEvent, timeoutMs < 0 ? INFINITE : DWORD(timeoutMs))) {
        case WAIT_OBJECT_0:
            return Wait::Woken;
        case WAIT_TIMEOUT:
            return Wait::Timeout;
        default:
            m_failed = true;
            return Wait::Failed;
        }
    }
    QDeadlineTimer deadline(timeoutMs < 0 ? qint64(-1) : qint64(timeoutMs));
    for (;;) {
        if (!finishRead(false))
            return Wait::Failed;
        if (!m_received.isEmpty())
            return Wait::Input;
        if (!startRead())
            return Wait::Failed;
        if (!m_received.isEmpty())
            return Wait::Input;
        if (!m_readPending)
            continue; // completed at once but empty: start another
        const HANDLE events[2] = {m_h->readEvent, m_h->wakeEvent};
        const qint64 remaining = deadline.remainingTime();
        const DWORD waitMs = remaining < 0 ? INFINITE : DWORD(remaining);
        switch (WaitForMultipleObjects(2, events, FALSE, waitMs)) {
        case WAIT_OBJECT_0:
            if (!finishRead(true))
                return Wait::Failed;
            if (!m_received.isEmpty())
                return Wait::Input;
            if (deadline.hasExpired())
                return Wait::Timeout;
            continue; // an empty read: start another
        case WAIT_OBJECT_0 + 1:
            return Wait::Woken;
        case WAIT_TIMEOUT:
            return Wait::Timeout; // the read stays pending for the next wait
        default:
            qCDebug(lcLink) << "waiting for the port failed:"
                            << lang::windowsReason(GetLastError());
            m_failed = true;
            return Wait::Failed;
        }
    }
}

QByteArray WinSerialControl::readAvailable()
{
    if (m_h->port == INVALID_HANDLE_VALUE || m_failed)
        return QByteArray();
    finishRead(false);
    // Bytes still with the driver come with a read that completes at once.
    if (!m_failed && !m_readPending) {
        COMSTAT status{};
        DWORD errors = 0;
        if (ClearCommError(m_h->port, &errors, &status) && status.cbInQue > 0 && startRead())
            finishRead(false);
    }
    return takeReceived();
}

QByteArray WinSerialControl::takeReceived()
{
    QByteArray bytes;
    bytes.swap(m_received);
    m_holding = false;
    return bytes;
}

bool WinSerialControl::hasUnreadInput() const
{
    if (m_h->port == INVALID_HANDLE_VALUE)
        return false;
    if (m_holding || (m_readPending && HasOverlappedIoCompleted(&m_h->read)))
        return true;
    COMSTAT status{};
    DWORD errors = 0;
    return ClearCommError(m_h->port, &errors, &status) && status.cbInQue > 0;
}

void WinSerialControl::wake()
{
    SetEvent(m_h->wakeEvent);
}

bool WinSerialControl::output(const QByteArray& bytes)
{
    const std::lock_guard<std::mutex> lock(m_writeMutex);
    if (m_h->port == INVALID_HANDLE_VALUE || bytes.isEmpty())
        return false;
    OVERLAPPED write{};
    write.hEvent = m_h->writeEvent;
    ResetEvent(m_h->writeEvent);
    DWORD written = 0;
    const bool started =
        WriteFile(m_h->port, bytes.constData(), DWORD(bytes.size()), nullptr, &write) ||
        GetLastError() == ERROR_IO_PENDING;
    if (!started || !GetOverlappedResult(m_h->port, &write, &written, TRUE)) {
        qCDebug(lcLink) << "a write failed:" << lang::windowsReason(GetLastError());
        return false;
    }
    return written == DWORD(bytes.size());
}

} // namespace meterlink

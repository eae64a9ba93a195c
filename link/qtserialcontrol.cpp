/*
 * Implements the serial control over QSerialPort. open() sets the port name and read buffer, opens
 * the port read-write and then sets 9600 8N1 with no flow control, mapping Qt's open errors onto
 * OpenError. QSerialPort's readyRead and errorOccurred signals are passed on as bytesArrived and
 * portFailed. hasUnreadInput looks both at QSerialPort's own buffer and at the driver's queue.
 */
#include "qtserialcontrol.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <termios.h>
#endif

namespace meterlink {
namespace {

// Whether the system's driver holds bytes for the port that have not reached
// QSerialPort yet.
bool driverHoldsInput(const QSerialPort& port)
{
#ifdef Q_OS_WIN
    COMSTAT status{};
    DWORD errors = 0;
    // ClearCommError puts the driver's input queue count in cbInQue; a failed call counts as
    // nothing held.
    return ClearCommError(port.handle(), &errors, &status) && status.cbInQue > 0;
#else
    int waiting = 0;
    // TIOCINQ gives the number of bytes queued in the driver; a failed ioctl counts as nothing
    // held.
    return ::ioctl(port.handle(), TIOCINQ, &waiting) == 0 && waiting > 0;
#endif
}

} // namespace

QtSerialControl::QtSerialControl(QObject* parent) : SerialControl(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &QtSerialControl::readyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialControl::errorOccurred);
}

QtSerialControl::~QtSerialControl()
{
    close();
}

bool QtSerialControl::open(const QString& portName)
{
    m_port.setPortName(portName);
    // Caps QSerialPort's internal buffer at receiveBufferSize bytes, the same amount ReceiveLoop
    // reserves beyond one frame.
    m_port.setReadBufferSize(receiveBufferSize);
    if (!m_port.open(QIODevice::ReadWrite)) {
        switch (m_port.error()) {
        case QSerialPort::PermissionError:
            m_openError = OpenError::PermissionDenied;
            break;
        case QSerialPort::DeviceNotFoundError:
            m_openError = OpenError::NotFound;
            break;
        default:
            m_openError = OpenError::Other;
            break;
        }
        m_errorString = m_port.errorString();
        return false;
    }
    // The && chain stops at the first setting the port refuses, so errorString() reports that
    // failure; the port is then closed rather than left open half configured.
    const bool configured =
        m_port.setBaudRate(QSerialPort::Baud9600) && m_port.setDataBits(QSerialPort::Data8) &&
        m_port.setParity(QSerialPort::NoParity) && m_port.setStopBits(QSerialPort::OneStop) &&
        m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        m_openError = OpenError::Other;
        m_errorString = m_port.errorString();
        m_port.close();
        return false;
    }
    m_openError = OpenError::None;
    m_errorString.clear();
    return true;
}

bool QtSerialControl::isOpen() const
{
    return m_port.isOpen();
}

void QtSerialControl::close()
{
    if (m_port.isOpen())
        m_port.close();
}

QByteArray QtSerialControl::readAll()
{
    return m_port.readAll();
}

bool QtSerialControl::hasUnreadInput() const
{
    if (!m_port.isOpen())
        return false;
    // Bytes may still sit in the driver after QSerialPort's buffer is empty, so both places are
    // checked.
    return m_port.bytesAvailable() > 0 || driverHoldsInput(m_port);
}

void QtSerialControl::output(const QByteArray& bytes)
{
    if (!m_port.isOpen())
        return;
    m_port.write(bytes);
    m_port.flush();
}

void QtSerialControl::readyRead()
{
    // One event per arrival, never one inside another: a handler that lets
    // events run cannot be entered again by the next chunk.
    if (m_inEvent)
        return;
    m_inEvent = true;
    emit bytesArrived();
    m_inEvent = false;
}

void QtSerialControl::errorOccurred(QSerialPort::SerialPortError error)
{
    // NoError resets and errors reported on a closed port are ignored; only resource and read
    // errors emit portFailed, and other errors such as a write failure emit nothing.
    if (error == QSerialPort::NoError || !m_port.isOpen())
        return;
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError)
        emit portFailed();
}

} // namespace meterlink

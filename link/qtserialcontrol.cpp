#include "qtserialcontrol.h"

namespace meterlink {

QtSerialControl::QtSerialControl(QObject* parent) : SerialControl(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &QtSerialControl::bytesArrived);
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialControl::errorOccurred);
}

QtSerialControl::~QtSerialControl()
{
    close();
}

bool QtSerialControl::open(const QString& portName)
{
    m_threshold = 0;
    m_port.setPortName(portName);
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
    m_threshold = 0;
    m_firstWaiting.invalidate();
    if (m_port.isOpen())
        m_port.close();
}

int QtSerialControl::inBufferCount() const
{
    return int(m_port.bytesAvailable());
}

qint64 QtSerialControl::waitingAgeMs() const
{
    return m_firstWaiting.isValid() && inBufferCount() > 0 ? m_firstWaiting.elapsed() : 0;
}

void QtSerialControl::discardInput()
{
    m_port.readAll();
    m_firstWaiting.invalidate();
}

QByteArray QtSerialControl::input()
{
    m_firstWaiting.invalidate();
    return m_port.readAll();
}

void QtSerialControl::output(const QByteArray& bytes)
{
    if (!m_port.isOpen())
        return;
    m_port.write(bytes);
    m_port.flush();
}

void QtSerialControl::bytesArrived()
{
    if (!m_firstWaiting.isValid())
        m_firstWaiting.start();
    // One event per arrival, never one inside another: a handler that lets
    // events run cannot be entered again by the next chunk.
    if (m_inEvent || m_threshold <= 0 || inBufferCount() < m_threshold)
        return;
    m_inEvent = true;
    emit onComm(EventReceive);
    m_inEvent = false;
}

void QtSerialControl::errorOccurred(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError || !m_port.isOpen())
        return;
    emit onComm(EventError);
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError)
        emit portFailed();
}

} // namespace meterlink

#pragma once

#include "serialcontrol.h"

#include <QSerialPort>

namespace meterlink {

// The serial control on a real port, through QSerialPort, which hands over
// bytes in chunks as the driver delivers them: one bytesArrived per chunk.
class QtSerialControl : public SerialControl
{
    Q_OBJECT
public:
    explicit QtSerialControl(QObject* parent = nullptr);
    ~QtSerialControl() override;

    bool open(const QString& portName) override;
    OpenError openError() const override { return m_openError; }
    QString errorString() const override { return m_errorString; }
    bool isOpen() const override;
    void close() override;
    QByteArray readAll() override;
    bool hasUnreadInput() const override;
    void output(const QByteArray& bytes) override;

private:
    void readyRead();
    void errorOccurred(QSerialPort::SerialPortError error);

    QSerialPort m_port;
    bool m_inEvent = false;
    OpenError m_openError = OpenError::None;
    QString m_errorString;
};

} // namespace meterlink

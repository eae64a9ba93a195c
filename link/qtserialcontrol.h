#pragma once

#include "serialcontrol.h"

#include <QElapsedTimer>
#include <QSerialPort>

namespace meterlink {

// The serial control on a real port, through QSerialPort. QSerialPort hands
// over bytes in chunks as the driver delivers them; each chunk that brings the
// waiting count to the threshold or above raises one receive event.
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
    int inBufferCount() const override;
    qint64 waitingAgeMs() const override;
    void discardInput() override;
    void setRThreshold(int bytes) override { m_threshold = bytes; }
    int rThreshold() const override { return m_threshold; }
    QByteArray input() override;
    void output(const QByteArray& bytes) override;

private:
    void bytesArrived();
    void errorOccurred(QSerialPort::SerialPortError error);

    QSerialPort m_port;
    int m_threshold = 0;
    bool m_inEvent = false;
    QElapsedTimer m_firstWaiting; // runs while bytes wait
    OpenError m_openError = OpenError::None;
    QString m_errorString;
};

} // namespace meterlink

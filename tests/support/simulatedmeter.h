#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// The project's simulated meter (tools/meter-sim), started and stopped by a
// test. It makes a pseudo-terminal pair, prints the end to open, streams
// frames and logs what it sent and the key commands it received.
class SimulatedMeter
{
public:
    explicit SimulatedMeter(QStringList arguments)
    {
        m_process.setProgram(QStringLiteral(METER_SIM));
        arguments << QStringLiteral("--frames-log") << framesLogPath() << QStringLiteral("--log")
                  << keyLogPath();
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return;
        while (!m_process.canReadLine() && m_process.waitForReadyRead(5000)) {
        }
        m_portName = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }

    ~SimulatedMeter() { stop(); }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    // The pseudo-terminal end the program opens; empty when the simulator did not start.
    QString portName() const { return m_portName; }
    QString framesLogPath() const { return m_dir.filePath(QStringLiteral("frames.log")); }
    QString keyLogPath() const { return m_dir.filePath(QStringLiteral("keys.log")); }

    // One burst as the simulated meter logged it, in microseconds of the
    // monotonic clock: when the writes of its first and last chunk began,
    // the longest its chunks may have been apart, and when its last write
    // returned. Its bytes left between firstUs and doneUs.
    struct Burst
    {
        bool isFrame = false; // a frame, not a fault
        QByteArray bytes;
        qint64 firstUs = 0;
        qint64 lastUs = 0;
        qint64 longestGapUs = 0;
        qint64 doneUs = 0;
    };

    // The 40-byte frames sent so far, in order (faults left out).
    QList<QByteArray> sentFrames() const { return sent(QByteArrayLiteral("frame"), 2); }
    // The fault bursts sent so far.
    QList<QByteArray> sentFaults() const { return sent(QByteArrayLiteral("fault"), 2); }
    // Every burst sent so far, frames and faults, in order; a frame cut by a
    // stalled line counts as a fault.
    QList<Burst> sentBursts() const
    {
        QList<Burst> bursts;
        for (const QByteArray& line : lines(framesLogPath())) {
            QList<QByteArray> fields = line.split(' ');
            const bool partial = fields.value(0) == "partial";
            if (partial)
                fields.removeFirst(); // the bytes that went out before the line stalled
            if (fields.size() != 7 || (fields[0] != "frame" && fields[0] != "fault"))
                continue;
            bursts << Burst{fields[0] == "frame" && !partial, QByteArray::fromHex(fields[2]),
                            fields[3].toLongLong(),           fields[4].toLongLong(),
                            fields[5].toLongLong(),           fields[6].toLongLong()};
        }
        return bursts;
    }
    // The key command lines received so far ("key 05 HOLD/ZERO").
    QList<QByteArray> keyLog() const { return lines(keyLogPath()); }

private:
    static QList<QByteArray> lines(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> result;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                result << line.trimmed();
        return result;
    }
    QList<QByteArray> sent(const QByteArray& kind, int hexField) const
    {
        QList<QByteArray> result;
        for (const QByteArray& line : lines(framesLogPath())) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.value(0) == kind && fields.size() > hexField)
                result << QByteArray::fromHex(fields[hexField]);
        }
        return result;
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_portName;
};

/*
 * Keeps the serial meter link: it opens the port, falls into step with the frame stream by timing,
 * and turns each accepted frame into a stored sample and consumer calls. While the receive
 * threshold is 0, TimerCheck discards whatever bytes are waiting every 50 ms; the first tick that
 * finds the buffer empty sets the threshold to frameSize and stops. Receive events then take one
 * frame at a time, and any event that is not one timely frame discards input and goes back to
 * polling. Every accepted frame restarts the 4 s off-line watchdog.
 */
#include "acquisition.h"

#include "samplestore.h"
#include "serialcontrol.h"

namespace meterlink {

Acquisition::Acquisition(SerialControl& port, model::SampleStore& store, QObject* parent)
    : QObject(parent), m_port(port), m_store(store)
{
    m_timerCheck.setObjectName(QStringLiteral("TimerCheck"));
    m_timerCheck.setInterval(timerCheckInterval);
    m_timerOffline.setObjectName(QStringLiteral("Timer_offline"));
    m_timerOffline.setInterval(timerOfflineInterval);
    connect(&m_timerCheck, &QTimer::timeout, this, &Acquisition::timerCheckTick);
    connect(&m_timerOffline, &QTimer::timeout, this, &Acquisition::timerOfflineTick);
    connect(&m_port, &SerialControl::onComm, this, &Acquisition::handleCommEvent);
}

Acquisition::~Acquisition()
{
    // Sets the shut-down flag before closing, so a later reopen refuses to open the port.
    shutdown();
}

bool Acquisition::start(const QString& portName)
{
    if (!m_port.open(portName))
        return false;
    m_port.setRThreshold(0);
    m_timerCheck.start();
    return true;
}

void Acquisition::resyncReception()
{
    m_port.setRThreshold(0);
    m_timerCheck.start();
}

void Acquisition::shutdown()
{
    m_shutDown = true;
    closeFailedPort();
}

void Acquisition::closeFailedPort()
{
    m_timerCheck.stop();
    if (m_port.isOpen())
        m_port.close();
}

bool Acquisition::reopen(const QString& portName)
{
    if (m_shutDown || !m_port.open(portName))
        return false;
    resyncReception();
    return true;
}

LinkState Acquisition::state() const
{
    if (!m_port.isOpen())
        return LinkState::Closed;
    return m_port.rThreshold() == frameSize ? LinkState::Receiving : LinkState::Synchronising;
}

void Acquisition::timerCheckTick()
{
    if (!m_port.isOpen())
        return;
    // Bytes at a tick mean a burst is still coming in, so the timer keeps running until a tick
    // lands in a silent gap.
    if (m_port.inBufferCount() > 0) {
        m_port.discardInput();
        return;
    }
    // An empty buffer at a tick: the stream is in the gap between two frames.
    m_port.setRThreshold(frameSize);
    m_timerCheck.stop();
}

void Acquisition::timerOfflineTick()
{
    if (m_consumer)
        m_consumer->showOffline();
    m_timerOffline.stop();
}

void Acquisition::handleCommEvent(int commEvent)
{
    if (commEvent != SerialControl::EventReceive || m_store.isFull())
        return;
    // Example: 40 bytes that have waited 120 ms span a pause, so they are discarded rather than
    // decoded.
    if (m_port.inBufferCount() != frameSize || m_port.waitingAgeMs() > frameSpanLimit) {
        // Not one frame: the stream has lost its frame boundaries (a frame
        // delivered in chunks and cut by a discard, a burst cut short by the
        // meter), so reception falls back into step at the next gap.
        m_port.discardInput();
        resyncReception();
        return;
    }
    const QByteArray bytes = m_port.input();
    if (bytes.size() != frameSize) {
        resyncReception();
        return;
    }
    const MeterFrame frame = decodeMeterFrame(bytes);
    // A frame the data model rejects is dropped without touching the watchdog or the store.
    if (!model::fitsDataModel(frame))
        return;
    m_timerOffline.stop();
    if (m_consumer)
        m_consumer->showFrame(frame);
    m_store.appendSample(frame);
    if (m_consumer) {
        m_consumer->showExtremes();
        m_consumer->graphnewdata();
    }
    m_timerOffline.start();
}

} // namespace meterlink

/*
 * Drives one serial port for the whole run. Each successful start builds a fresh ReceiverThread,
 * whose frames come back queued to this object, are re-emitted and restart the off-line watchdog.
 * Receivers are kept apart by pointer: any receiver's frames and unproven counts are accepted, but
 * only the current one's state and failure count. After stopReceiving or shutdown sets m_shutDown,
 * start and reopen refuse. Closing stops the receiver before the port so the thread no longer
 * reads it.
 */
#include "meterlink.h"

#include "linklog.h"
#include "portwatcher.h"
#include "receiverthread.h"
#include "serialcontrol.h"

#include <QCoreApplication>

namespace meterlink {
namespace {

// Registers the types carried by the receiver's queued cross-thread signals once, at static
// initialisation; the int exists only so the lambda runs.
const int metaTypes = [] {
    qRegisterMetaType<MeterReading>("meterlink::MeterReading");
    qRegisterMetaType<LinkState>("meterlink::LinkState");
    return 0;
}();

} // namespace

MeterLink::MeterLink(std::unique_ptr<SerialControl> port, QObject* parent)
    : QObject(parent), m_port(std::move(port))
{
    Q_UNUSED(metaTypes);
    m_timerOffline.setObjectName(QStringLiteral("Timer_offline"));
    // Not single-shot: timerOfflineTick stops it and frameFromReceiver restarts it.
    m_timerOffline.setInterval(timerOfflineInterval);
    connect(&m_timerOffline, &QTimer::timeout, this, &MeterLink::timerOfflineTick);
}

MeterLink::~MeterLink()
{
    shutdown();
}

bool MeterLink::start(const QString& portName)
{
    // The || short-circuits, so after shutdown the port is not even tried.
    if (m_shutDown || !m_port->open(portName)) {
        qCDebug(lcLink) << "cannot open" << portName << m_port->errorString();
        return false;
    }
    qCDebug(lcLink) << "opened" << portName;
    m_portName = portName;
    m_receiver = std::make_unique<ReceiverThread>(*m_port, m_accepting);
    // Kept as a raw pointer so the lambdas can tell whether this receiver is still the current one
    // once stopReceiver has released it for later deletion.
    ReceiverThread* receiver = m_receiver.get();
    // Frames of a receiver that has since been stopped were still sent by
    // the meter and are kept; its states and failure are old news.
    connect(receiver, &ReceiverThread::frameReceived, this, &MeterLink::frameFromReceiver);
    connect(receiver, &ReceiverThread::framesUnproven, this, [this](int frames) {
        // A running total for the link's life, summed over every receiver, stopped ones included.
        m_unprovenFrames += frames;
        emit framesUnproven(m_unprovenFrames);
    });
    connect(receiver, &ReceiverThread::stateChanged, this, [this, receiver](LinkState state) {
        if (m_receiver.get() == receiver)
            setState(state);
    });
    connect(receiver, &ReceiverThread::portFailed, this, [this, receiver] {
        if (m_receiver.get() == receiver)
            emit portFailed();
    });
    // Set before the thread runs, so state() reads Synchronising as soon as start returns true.
    setState(LinkState::Synchronising);
    m_receiver->start(QThread::TimeCriticalPriority);
    return true;
}

void MeterLink::watch(const PortLookup& lookup, const PortLookupResult& found)
{
    // Replacing the pointer destroys any earlier watcher; the new one starts watching the open
    // port at once.
    m_watcher = std::make_unique<PortWatcher>(*this, lookup, found);
}

void MeterLink::setAccepting(bool accepting)
{
    if (accepting == m_accepting)
        return;
    m_accepting = accepting;
    // With no receiver the value is only stored, and start hands it to the next receiver.
    if (m_receiver)
        m_receiver->requestAccepting(accepting);
}

void MeterLink::sendKey(std::uint8_t keyCode)
{
    m_port->output(keyCommand(keyCode));
}

void MeterLink::stopReceiving()
{
    // Set first, so a watcher tick or a later call cannot reopen the port once the program is
    // ending.
    m_shutDown = true;
    if (m_watcher)
        m_watcher->stop();
    if (!m_receiver)
        return;
    m_receiver->stop();
    // The frames it took until now are stored before anything else ends.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void MeterLink::shutdown()
{
    stopReceiving();
    closeFailedPort();
}

void MeterLink::closeFailedPort()
{
    // The receiver is stopped before the port closes, so its thread no longer reads the
    // descriptor.
    stopReceiver();
    if (m_port->isOpen()) {
        m_port->close();
        qCDebug(lcLink) << "closed the port";
    }
    m_portName.clear();
    // Set here directly, because the receiver that would report the state is gone.
    setState(LinkState::Closed);
}

void MeterLink::stopReceiver()
{
    if (!m_receiver)
        return;
    m_receiver->stop();
    // At shutdown the pending frames were already delivered by stopReceiving, so the receiver is
    // destroyed at once.
    if (m_shutDown) {
        m_receiver.reset();
        return;
    }
    // Its queued frames are still delivered; the object goes after them.
    m_receiver.release()->deleteLater();
}

bool MeterLink::reopen(const QString& portName)
{
    if (m_shutDown)
        return false;
    const bool opened = start(portName);
    if (opened)
        qCDebug(lcLink) << "reopened" << portName;
    return opened;
}

void MeterLink::timerOfflineTick()
{
    // Stopped so offline fires once per silence; only the next frame arms it again.
    m_timerOffline.stop();
    qCDebug(lcLink) << "no frame for" << timerOfflineInterval << "ms";
    emit offline();
}

void MeterLink::frameFromReceiver(const MeterReading& reading, qint64 wallMs)
{
    m_timerOffline.stop();
    emit frameReceived(reading, wallMs);
    // Restarts the full 4000 ms from this frame: with a frame at 10 s and none after, offline
    // fires at 14 s.
    m_timerOffline.start();
}

void MeterLink::setState(LinkState state)
{
    // Repeated states are not emitted again.
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

} // namespace meterlink

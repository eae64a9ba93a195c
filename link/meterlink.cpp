#include "meterlink.h"

#include "linklog.h"
#include "portwatcher.h"
#include "serialcontrol.h"

#include <QTimerEvent>

#include <algorithm>

namespace meterlink {
namespace {

const char* stateName(LinkState state)
{
    switch (state) {
    case LinkState::Closed:
        return "closed";
    case LinkState::Synchronising:
        return "synchronising";
    case LinkState::Receiving:
        return "receiving";
    }
    return "";
}

const char* reasonText(FrameSynchroniser::Reason reason)
{
    using Reason = FrameSynchroniser::Reason;
    switch (reason) {
    case Reason::Short:
        return "shorter than a frame";
    case Reason::Long:
        return "longer than a frame";
    case Reason::NoQuietAhead:
        return "no quiet gap before it";
    case Reason::Merged:
        return "read late, it may hold a quiet gap";
    case Reason::Resync:
        return "thrown away by a resync";
    case Reason::None:
        break;
    }
    return "";
}

} // namespace

MeterLink::MeterLink(std::unique_ptr<SerialControl> port, QObject* parent)
    : QObject(parent), m_port(std::move(port))
{
    m_clock.start();
    m_burst.reserve(FrameSynchroniser::frameSize + SerialControl::receiveBufferSize);
    m_timerOffline.setObjectName(QStringLiteral("Timer_offline"));
    m_timerOffline.setInterval(timerOfflineInterval);
    connect(&m_timerOffline, &QTimer::timeout, this, &MeterLink::timerOfflineTick);
    connect(m_port.get(), &SerialControl::bytesArrived, this, &MeterLink::bytesArrived);
}

MeterLink::~MeterLink()
{
    shutdown();
}

bool MeterLink::start(const QString& portName)
{
    if (m_shutDown || !m_port->open(portName)) {
        qCDebug(lcLink) << "cannot open" << portName << m_port->errorString();
        return false;
    }
    qCDebug(lcLink) << "opened" << portName;
    m_burst.clear();
    m_sync.open(now());
    schedule();
    stateMayHaveChanged();
    return true;
}

void MeterLink::watch(const PortLookup& lookup, const PortLookupResult& found)
{
    m_watcher = std::make_unique<PortWatcher>(*this, *m_port, lookup, found);
}

void MeterLink::resyncReception()
{
    if (!m_port->isOpen())
        return;
    m_port->readAll();
    m_burst.clear();
    const int discarded = m_sync.discard(now());
    if (discarded > 0)
        qCDebug(lcLink) << "discarded a burst of" << discarded
                        << "bytes:" << reasonText(FrameSynchroniser::Reason::Resync);
    schedule();
    stateMayHaveChanged();
}

void MeterLink::setAccepting(bool accepting)
{
    if (accepting == m_sync.isAccepting())
        return;
    if (accepting && m_port->isOpen())
        m_port->readAll(); // what was left unread meanwhile is stale
    m_burst.clear();
    m_sync.setAccepting(accepting, now());
    qCDebug(lcLink) << (accepting ? "taking frames again" : "taking no more frames");
    schedule();
    stateMayHaveChanged();
}

void MeterLink::sendKey(std::uint8_t keyCode)
{
    m_port->output(keyCommand(keyCode));
}

void MeterLink::shutdown()
{
    m_shutDown = true;
    if (m_watcher)
        m_watcher->stop();
    closeFailedPort();
}

void MeterLink::closeFailedPort()
{
    m_heartbeat.stop();
    m_deadline.stop();
    m_armedDeadline = -1;
    m_burst.clear();
    m_sync.close();
    if (m_port->isOpen()) {
        m_port->close();
        qCDebug(lcLink) << "closed the port";
    }
    stateMayHaveChanged();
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

LinkState MeterLink::state() const
{
    switch (m_sync.state()) {
    case FrameSynchroniser::State::Closed:
        return LinkState::Closed;
    case FrameSynchroniser::State::Synchronising:
        return LinkState::Synchronising;
    case FrameSynchroniser::State::Receiving:
        return LinkState::Receiving;
    }
    return LinkState::Closed;
}

void MeterLink::timerOfflineTick()
{
    m_timerOffline.stop();
    qCDebug(lcLink) << "no frame for" << timerOfflineInterval << "ms";
    emit offline();
}

void MeterLink::bytesArrived()
{
    if (!m_port->isOpen() || !m_sync.isAccepting())
        return; // while not accepting, the bytes stay unread
    const QByteArray bytes = m_port->readAll();
    if (bytes.isEmpty())
        return;
    switch (m_sync.bytesArrived(int(bytes.size()), now())) {
    case FrameSynchroniser::Arrival::Keep:
        m_burst.append(bytes);
        break;
    case FrameSynchroniser::Arrival::Drop:
        m_burst.clear();
        break;
    case FrameSynchroniser::Arrival::Leave:
        break;
    }
    schedule();
    stateMayHaveChanged();
}

void MeterLink::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_deadline.timerId()) {
        m_deadline.stop();
        m_armedDeadline = -1;
    } else if (event->timerId() != m_heartbeat.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    lookAtTheLine();
}

void MeterLink::lookAtTheLine()
{
    if (!m_port->isOpen())
        return;
    // A look at the line counts only when nothing is waiting unread: bytes
    // still with the driver are read first, and the look comes after them.
    if (m_port->hasUnreadInput()) {
        bytesArrived();
        if (m_port->hasUnreadInput() && !m_deadline.isActive())
            m_deadline.start(1, Qt::PreciseTimer, this);
        return;
    }
    const FrameSynchroniser::Decision decision = m_sync.tick(now());
    switch (decision.action) {
    case FrameSynchroniser::Decision::TakeFrame:
        takeFrame();
        m_burst.clear();
        break;
    case FrameSynchroniser::Decision::Discard:
        qCDebug(lcLink) << "discarded a burst of" << decision.burstBytes
                        << "bytes:" << reasonText(decision.reason);
        m_burst.clear();
        break;
    case FrameSynchroniser::Decision::Wait:
        break;
    }
    schedule();
    stateMayHaveChanged();
}

void MeterLink::takeFrame()
{
    Q_ASSERT(m_burst.size() == FrameSynchroniser::frameSize);
    const MeterFrame frame = decodeMeterFrame(m_burst);
    if (!hasFiniteNumbers(frame)) {
        qCDebug(lcLink) << "dropped a frame with numbers that are not finite:" << m_burst.toHex();
        return;
    }
    m_timerOffline.stop();
    emit frameReceived(frame);
    m_timerOffline.start();
}

// The heartbeat runs at the synchroniser's interval for as long as it wants
// to be looked at; the deadline timer follows the burst in progress.
void MeterLink::schedule()
{
    if (m_sync.nextTick() < 0) {
        m_heartbeat.stop();
        m_deadline.stop();
        m_armedDeadline = -1;
        return;
    }
    if (!m_heartbeat.isActive())
        m_heartbeat.start(int(FrameSynchroniser::heartbeatInterval), Qt::PreciseTimer, this);
    const std::int64_t deadline = m_sync.deadline();
    if (deadline == m_armedDeadline)
        return;
    m_armedDeadline = deadline;
    if (deadline < 0)
        m_deadline.stop();
    else
        m_deadline.start(int(std::max<std::int64_t>(0, deadline - now())), Qt::PreciseTimer, this);
}

void MeterLink::stateMayHaveChanged()
{
    const LinkState current = state();
    if (current == m_state)
        return;
    m_state = current;
    qCDebug(lcLink) << "state:" << stateName(current);
    emit stateChanged(current);
}

} // namespace meterlink

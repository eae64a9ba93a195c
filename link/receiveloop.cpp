#include "receiveloop.h"

#include "linklog.h"
#include "receiveclock.h"
#include "serialcontrol.h"

#include <algorithm>
#include <climits>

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

void logDiscarded(int bytes, FrameSynchroniser::Reason reason)
{
    qCDebug(lcLink) << "discarded a burst of" << bytes << "bytes:" << reasonText(reason);
}

} // namespace

ReceiveLoop::ReceiveLoop(SerialControl& port, ReceiveClock& clock, Listener& listener)
    : m_port(port), m_clock(clock), m_listener(listener)
{
    m_burst.reserve(FrameSynchroniser::frameSize + SerialControl::receiveBufferSize);
}

void ReceiveLoop::start()
{
    m_burst.clear();
    m_sync.open(m_clock.now());
    m_watching = false;
    stateMayHaveChanged();
}

bool ReceiveLoop::step()
{
    const bool accepting = m_sync.isAccepting();
    const std::int64_t delayBefore = m_clock.runDelay();
    const std::int64_t waitFrom = m_clock.now();
    if (!m_watching) {
        m_silentSince = waitFrom;
        m_watching = true;
    }
    const std::int64_t deadline = waitDeadline();
    const int timeout =
        deadline < 0 ? -1 : int(std::clamp<std::int64_t>(deadline - waitFrom, 0, INT_MAX));
    const SerialControl::Wait result = m_port.waitForInput(timeout, accepting);
    // A wait that a command ended proves nothing about what waits unread;
    // the next one carries on watching from the same start.
    m_watching = result == SerialControl::Wait::Woken;
    switch (result) {
    case SerialControl::Wait::Failed:
        qCDebug(lcLink) << "the port failed";
        m_burst.clear();
        m_sync.close();
        stateMayHaveChanged();
        m_listener.portFailed();
        return false;
    case SerialControl::Wait::Woken:
        return true;
    case SerialControl::Wait::Timeout:
        if (accepting) {
            // A look counts only when nothing waits: bytes that came just
            // now are an arrival, and the look is the next wait's.
            const std::int64_t now = m_clock.now();
            if (!m_port.hasUnreadInput()) {
                decide(m_sync.tick(now));
                stateMayHaveChanged();
                return true;
            }
            arrived(delayBefore);
        }
        return true;
    case SerialControl::Wait::Input:
        if (accepting)
            arrived(delayBefore);
        return true;
    }
    return true;
}

std::int64_t ReceiveLoop::waitDeadline() const
{
    return m_sync.isAccepting() ? m_sync.deadline() : -1;
}

// The bytes that ended the wait.
void ReceiveLoop::arrived(std::int64_t delayBefore)
{
    const QByteArray bytes = m_port.readAvailable();
    const std::int64_t at = m_clock.now();
    const std::int64_t wall = m_clock.wallNow();
    const std::int64_t delayAfter = m_clock.runDelay();
    if (bytes.isEmpty())
        return;
    const std::int64_t late = delayBefore >= 0 && delayAfter >= delayBefore
                                  ? (delayAfter - delayBefore + 999) / 1000 + 1
                                  : wakeAllowance;
    // The line was watched and silent until shortly before the bytes were read.
    decide(m_sync.tick(std::max(m_silentSince, at - late)));
    switch (m_sync.bytesArrived(int(bytes.size()), at)) {
    case FrameSynchroniser::Arrival::Keep:
        m_burst.append(bytes);
        m_lastByteWall = wall;
        break;
    case FrameSynchroniser::Arrival::Drop:
        m_burst.clear();
        break;
    case FrameSynchroniser::Arrival::Leave:
        break;
    }
    stateMayHaveChanged();
}

void ReceiveLoop::decide(const FrameSynchroniser::Decision& decision)
{
    switch (decision.action) {
    case FrameSynchroniser::Decision::TakeFrame: {
        Q_ASSERT(m_burst.size() == FrameSynchroniser::frameSize);
        const MeterFrame frame = decodeMeterFrame(m_burst);
        if (hasFiniteNumbers(frame))
            m_listener.frameTaken(m_burst, frame, m_lastByteWall);
        else
            qCDebug(lcLink) << "dropped a frame with numbers that are not finite:"
                            << m_burst.toHex();
        break;
    }
    case FrameSynchroniser::Decision::Discard:
        logDiscarded(decision.burstBytes, decision.reason);
        m_listener.burstDiscarded(decision.burstBytes, decision.reason);
        break;
    case FrameSynchroniser::Decision::Wait:
        return;
    }
    m_burst.clear();
}

void ReceiveLoop::resync()
{
    if (m_sync.state() == FrameSynchroniser::State::Closed)
        return;
    m_port.readAvailable();
    m_burst.clear();
    const int discarded = m_sync.discard(m_clock.now());
    m_watching = false;
    if (discarded > 0) {
        logDiscarded(discarded, FrameSynchroniser::Reason::Resync);
        m_listener.burstDiscarded(discarded, FrameSynchroniser::Reason::Resync);
    }
    stateMayHaveChanged();
}

void ReceiveLoop::setAccepting(bool accepting)
{
    if (accepting == m_sync.isAccepting())
        return;
    if (accepting && m_sync.state() != FrameSynchroniser::State::Closed)
        m_port.readAvailable(); // what was left unread meanwhile is stale
    m_burst.clear();
    m_sync.setAccepting(accepting, m_clock.now());
    m_watching = false;
    qCDebug(lcLink) << (accepting ? "taking frames again" : "taking no more frames");
    stateMayHaveChanged();
}

LinkState ReceiveLoop::state() const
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

void ReceiveLoop::stateMayHaveChanged()
{
    const LinkState current = state();
    if (current == m_state)
        return;
    m_state = current;
    qCDebug(lcLink) << "state:" << stateName(current);
    m_listener.stateChanged(current);
}

} // namespace meterlink

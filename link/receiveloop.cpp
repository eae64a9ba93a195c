/*
 * Drives the link one receive step at a time. step() takes its timeout from the synchroniser's
 * deadline and reads the clock and scheduling before and after the wait. It then reads and stamps
 * new bytes, records an empty look at the line and ticks the synchroniser, or closes on failure.
 * Every FrameSynchroniser result goes through decide(), which hands a whole frame to the listener,
 * reports a discarded burst, or keeps waiting; stateMayHaveChanged() runs after each change.
 * m_emptySince and m_emptyStats carry the last empty look from one call to the next.
 */
#include "receiveloop.h"

#include "arrivaltime.h"
#include "linklog.h"
#include "receiveclock.h"
#include "serialcontrol.h"

#include <QDateTime>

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

QString wallText(std::int64_t wallMs)
{
    // fromMSecsSinceEpoch gives local time, so the log shows the PC's local clock to the
    // millisecond.
    return QDateTime::fromMSecsSinceEpoch(wallMs).toString(
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace

ReceiveLoop::ReceiveLoop(SerialControl& port, ReceiveClock& clock, Listener& listener)
    : m_port(port), m_clock(clock), m_listener(listener)
{
    // Room for a whole frame plus one full read buffer, so appending a read to a burst in progress
    // need not reallocate.
    m_burst.reserve(FrameSynchroniser::frameSize + SerialControl::receiveBufferSize);
}

void ReceiveLoop::start()
{
    m_burst.clear();
    // Nothing before the open is known, so the line counts as empty from this moment.
    m_sync.open(m_clock.now());
    markEmpty(m_clock.now(), m_clock.runStats());
    stateMayHaveChanged();
}

void ReceiveLoop::markEmpty(std::int64_t at, const RunStats& stats)
{
    m_emptySince = at;
    m_emptyStats = stats;
}

bool ReceiveLoop::step()
{
    const bool accepting = m_sync.isAccepting();
    const std::int64_t waitFrom = m_clock.now();
    const std::int64_t deadline = waitDeadline();
    // Example: deadline 1050 and waitFrom 1040 give a 10 ms timeout; a deadline already passed
    // clamps to 0, so the wait only polls, and -1 passes through as no limit.
    const int timeout =
        deadline < 0 ? -1 : int(std::clamp<std::int64_t>(deadline - waitFrom, 0, INT_MAX));
    // Scheduling is read on both sides of the wait so firstByteProvenBy can compare the two;
    // firstBy stays -1 when it cannot prove the time.
    const RunStats beforeWait = m_clock.runStats();
    const SerialControl::Wait result = m_port.waitForInput(timeout, accepting);
    Wake wake;
    wake.at = m_clock.now();
    const RunStats afterWait = m_clock.runStats();
    wake.firstBy = firstByteProvenBy(beforeWait, afterWait, wake.at, deadline);
    switch (result) {
    case SerialControl::Wait::Failed:
        qCDebug(lcLink) << "the port failed";
        // The partial burst is dropped and the synchroniser closed before the listener hears of
        // the failure, so it sees the Closed state first.
        m_burst.clear();
        m_sync.close();
        stateMayHaveChanged();
        m_listener.portFailed();
        return false;
    case SerialControl::Wait::Woken:
        // A wake only lets the thread pick up a stop or accepting request; nothing is read.
        return true;
    case SerialControl::Wait::Timeout:
        if (accepting) {
            // A look counts only when nothing waits: bytes that came just
            // now are an arrival, and the look is the next wait's.
            const std::int64_t now = m_clock.now();
            const RunStats stats = m_clock.runStats();
            if (!m_port.hasUnreadInput()) {
                markEmpty(now, stats);
                decide(m_sync.tick(now));
                stateMayHaveChanged();
                return true;
            }
            // A default Wake has firstBy -1, so these bytes carry no proof of when the first one
            // came.
            arrived(Wake{});
        }
        return true;
    case SerialControl::Wait::Input:
        // Input that ends a wait while not accepting is left unread.
        if (accepting)
            arrived(wake);
        return true;
    }
    return true;
}

std::int64_t ReceiveLoop::waitDeadline() const
{
    return m_sync.isAccepting() ? m_sync.deadline() : -1;
}

// The bytes that ended the wait: they came no earlier than earliestArrival,
// and when the wait proved when it woke, by wake.firstBy.
void ReceiveLoop::arrived(const Wake& wake)
{
    const std::int64_t readFrom = m_clock.now();
    const RunStats stats = m_clock.runStats();
    const QByteArray bytes = m_port.readAvailable();
    const std::int64_t at = m_clock.now();
    const std::int64_t wall = m_clock.wallNow();
    // Nothing was read, yet the look still proves the line was empty at readFrom.
    if (bytes.isEmpty()) {
        markEmpty(readFrom, stats);
        return;
    }
    // The bytes came after the last empty look, so their earliest arrival is bounded from that
    // look and the scheduling since, with wakeAllowance where the system gives no figure.
    const std::int64_t from =
        earliestArrival(m_emptySince, m_emptyStats, readFrom, stats, wakeAllowance);
    markEmpty(readFrom, stats);
    // Ticking to the earliest arrival first lets the synchroniser close a burst whose quiet gap
    // ended before these bytes came.
    decide(m_sync.tick(from));
    switch (m_sync.bytesArrived(int(bytes.size()), at,
                                wake.firstBy >= 0 ? std::max(from, wake.firstBy) : -1)) {
    case FrameSynchroniser::Arrival::Keep:
        m_burst.append(bytes);
        // The wall time of the last kept read becomes the frame's time if this burst turns out
        // whole.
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
        // The synchroniser asks for a frame only when the burst holds exactly frameSize bytes.
        Q_ASSERT(m_burst.size() == FrameSynchroniser::frameSize);
        const MeterReading reading = readingOf(decodeMeterFrame(m_burst));
        // A frame of the right length that decodes to no valid reading is only logged, not handed
        // on.
        if (reading.valid)
            m_listener.frameTaken(m_burst, reading, m_lastByteWall);
        else
            qCDebug(lcLink) << "dropped a frame that does not fit the data model:"
                            << m_burst.toHex();
        break;
    }
    case FrameSynchroniser::Decision::Discard:
        logDiscarded(decision.burstBytes, decision.reason);
        m_listener.burstDiscarded(decision.burstBytes, decision.reason);
        if (decision.unproven > 0)
            unproven(decision);
        break;
    case FrameSynchroniser::Decision::Wait:
        // Returns before the clear, so the burst in progress keeps its bytes.
        return;
    }
    // Both a taken and a discarded burst end here, so the next burst starts empty.
    m_burst.clear();
}

// The recording has a gap here: the log says when, with the PC's clock and
// the monotonic one (to set beside a simulated meter's log).
void ReceiveLoop::unproven(const FrameSynchroniser::Decision& decision)
{
    const std::int64_t now = m_clock.now();
    const std::int64_t wall = m_clock.wallNow();
    // Wall times are worked out from monotonic ones by their distance from now: with wall at
    // 10:00:00.500, now 9000 and unprovenFrom 8700, the start reads 10:00:00.200.
    qCDebug(lcLink).noquote()
        << QStringLiteral("frames not proven whole: %1 more, %2 since the port opened; the bytes "
                          "thrown away for them came in from %3 to %4 (monotonic %5 to %6 ms)")
               .arg(decision.unproven)
               .arg(m_sync.unprovenFrames())
               .arg(wallText(wall - (now - decision.unprovenFrom)),
                    wallText(wall - (now - decision.unprovenTo)))
               .arg(decision.unprovenFrom)
               .arg(decision.unprovenTo);
    m_listener.framesUnproven(decision.unproven, decision.unprovenFrom, decision.unprovenTo);
}

void ReceiveLoop::resync()
{
    if (m_sync.state() == FrameSynchroniser::State::Closed)
        return;
    const std::int64_t now = m_clock.now();
    const RunStats stats = m_clock.runStats();
    // Unread bytes are read only to count them for the discard; their contents are dropped.
    const qsizetype unread = m_port.readAvailable().size();
    markEmpty(now, stats);
    m_burst.clear();
    // Counts above INT_MAX are capped to fit the int parameter.
    decide(m_sync.discard(now, int(std::min<qsizetype>(unread, INT_MAX))));
    stateMayHaveChanged();
}

void ReceiveLoop::setAccepting(bool accepting)
{
    if (accepting == m_sync.isAccepting())
        return;
    const std::int64_t now = m_clock.now();
    const RunStats stats = m_clock.runStats();
    // Stale input is read away only when resuming an open link; from Closed there is nothing to
    // discard.
    if (accepting && m_sync.state() != FrameSynchroniser::State::Closed)
        m_port.readAvailable(); // what was left unread meanwhile is stale
    markEmpty(now, stats);
    m_burst.clear();
    m_sync.setAccepting(accepting, now);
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
    // Only transitions are reported, so calling this after every change never tells the listener
    // the same state twice in a row.
    if (current == m_state)
        return;
    m_state = current;
    qCDebug(lcLink) << "state:" << stateName(current);
    m_listener.stateChanged(current);
}

} // namespace meterlink

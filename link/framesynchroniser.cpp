#include "framesynchroniser.h"

#include <algorithm>

namespace meterlink {

void FrameSynchroniser::open(std::int64_t now)
{
    m_open = true;
    m_counting = false;
    m_lostBytes = 0;
    startOver(now);
}

void FrameSynchroniser::close()
{
    m_open = false;
    m_burstBytes = 0;
    m_inStep = false;
    m_counting = false;
    m_lostBytes = 0;
}

void FrameSynchroniser::startOver(std::int64_t now)
{
    m_burstBytes = 0;
    m_inStep = false;
    m_lastEvent = now;
    // Bytes may have come in up to now (the meter may be in the middle of a
    // burst), so a quiet gap counts only from here.
    m_lastByte = now;
}

FrameSynchroniser::Arrival FrameSynchroniser::bytesArrived(int count, std::int64_t now,
                                                           std::int64_t firstBy)
{
    if (!m_open || !m_accepting)
        return Arrival::Leave;
    if (count <= 0)
        return m_burstBytes > frameSize || m_merged ? Arrival::Drop : Arrival::Keep;

    if (m_burstBytes == 0) {
        m_burstFrom = m_lastEvent;
        m_quietAhead = m_inStep;
        // Bytes that came in over more than a quiet time may hold the end of
        // one burst and the start of the next.
        m_merged = now - m_lastEvent > quietTime;
    } else if ((firstBy >= 0 ? firstBy : now) - m_chunkFrom > quietTime ||
               now - m_lastEvent > quietTime) {
        // These bytes and the ones before may lie a quiet time apart, or
        // these bytes among themselves: they may be two bursts, which must
        // never become one frame.
        m_merged = true;
    }
    m_chunkFrom = m_lastEvent;
    m_burstBytes += count;
    m_inStep = false;
    m_lastByte = now;
    m_lastEvent = now;

    const bool mayBeFrame = m_quietAhead && !m_merged && m_burstBytes <= frameSize;
    return mayBeFrame ? Arrival::Keep : Arrival::Drop;
}

FrameSynchroniser::Decision FrameSynchroniser::tick(std::int64_t now)
{
    Decision decision;
    if (!m_open || !m_accepting)
        return decision;
    m_lastEvent = std::max(m_lastEvent, now);
    if (now - m_lastByte < quietTime)
        return decision;

    // The line has been silent for a quiet time: the burst, if any, is whole.
    if (m_burstBytes > 0) {
        if (m_burstBytes < frameSize)
            decision.reason = Reason::Short;
        else if (m_burstBytes > frameSize)
            decision.reason = Reason::Long;
        else if (!m_quietAhead)
            decision.reason = Reason::NoQuietAhead;
        else if (m_merged)
            decision.reason = Reason::Merged;
        decision.burstBytes = m_burstBytes;
        if (decision.reason == Reason::None) {
            decision.action = Decision::TakeFrame;
            m_lostBytes = 0; // no frame reaches across a frame taken
        } else {
            decision.action = Decision::Discard;
            countDiscarded(decision, m_burstBytes, m_burstFrom, m_lastByte);
        }
        m_burstBytes = 0;
    }
    m_inStep = true;
    m_counting = true;
    return decision;
}

FrameSynchroniser::Decision FrameSynchroniser::discard(std::int64_t now, int unreadBytes)
{
    Decision decision;
    if (!m_open)
        return decision;
    const int bytes = m_burstBytes + std::max(unreadBytes, 0);
    if (bytes > 0) {
        decision.action = Decision::Discard;
        decision.reason = Reason::Resync;
        decision.burstBytes = bytes;
        if (m_accepting)
            countDiscarded(decision, bytes, m_burstBytes > 0 ? m_burstFrom : m_lastEvent, now);
    }
    startOver(now);
    return decision;
}

void FrameSynchroniser::countDiscarded(Decision& decision, int bytes, std::int64_t from,
                                       std::int64_t to)
{
    if (!m_counting)
        return;
    if (m_lostBytes == 0)
        m_lostFrom = from;
    const std::int64_t lost = std::int64_t(m_lostBytes) + bytes;
    decision.unproven = int(lost / frameSize);
    decision.unprovenFrom = m_lostFrom;
    decision.unprovenTo = to;
    m_unproven += decision.unproven;
    // What is left over is fewer than 40 bytes; after a count they are the
    // last of this burst.
    m_lostBytes = int(lost % frameSize);
    if (decision.unproven > 0)
        m_lostFrom = from;
}

void FrameSynchroniser::setAccepting(bool accepting, std::int64_t now)
{
    if (accepting != m_accepting)
        m_lostBytes = 0; // the recording ended or begins again
    if (accepting && !m_accepting && m_open)
        startOver(now);
    m_accepting = accepting;
}

std::int64_t FrameSynchroniser::deadline() const
{
    if (!m_open || !m_accepting || m_inStep)
        return -1;
    return m_lastByte + quietTime;
}

FrameSynchroniser::State FrameSynchroniser::state() const
{
    if (!m_open)
        return State::Closed;
    const bool inStep =
        m_burstBytes > 0 ? m_quietAhead && !m_merged && m_burstBytes <= frameSize : m_inStep;
    return inStep && m_accepting ? State::Receiving : State::Synchronising;
}

} // namespace meterlink

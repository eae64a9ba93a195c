#include "framesynchroniser.h"

#include <algorithm>

namespace meterlink {

void FrameSynchroniser::open(std::int64_t now)
{
    m_open = true;
    startOver(now);
}

void FrameSynchroniser::close()
{
    m_open = false;
    m_burstBytes = 0;
    m_inStep = false;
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

FrameSynchroniser::Arrival FrameSynchroniser::bytesArrived(int count, std::int64_t now)
{
    if (!m_open || !m_accepting)
        return Arrival::Leave;
    if (count <= 0)
        return m_burstBytes > frameSize || m_merged ? Arrival::Drop : Arrival::Keep;

    if (m_burstBytes == 0) {
        m_quietAhead = m_inStep;
        // Bytes that came in over more than a quiet time may hold the end of
        // one burst and the start of the next.
        m_merged = now - m_lastEvent > quietTime;
    } else if (now - m_chunkFrom > quietTime) {
        // These bytes and the ones before may lie a quiet time apart: they
        // may be two bursts, which must never become one frame.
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
        decision.action = decision.reason == Reason::None ? Decision::TakeFrame : Decision::Discard;
        decision.burstBytes = m_burstBytes;
        m_burstBytes = 0;
    }
    m_inStep = true;
    return decision;
}

int FrameSynchroniser::discard(std::int64_t now)
{
    const int discarded = m_burstBytes;
    if (m_open)
        startOver(now);
    return discarded;
}

void FrameSynchroniser::setAccepting(bool accepting, std::int64_t now)
{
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

#pragma once

#include "framesynchroniser.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

// The receiving side of the serial link in simulated time, as the program
// runs it: bytes come in from the line at given times; while the receiver is
// free it reads them at once, while it is busy (a stall) they wait and are read
// together when it is free again; it looks at the line when the synchroniser
// asks for it, and a look never happens while bytes are waiting unread. It
// holds the bytes the synchroniser keeps and hands over each frame it takes.
//
// Feed it in time order: bytes and resyncs at non-decreasing times (before
// adding anything at time T, everything the receiver does before T is run),
// and each stall before the first bytes it covers.
class ReceiverSim
{
public:
    using Bytes = std::vector<std::uint8_t>;
    using Sync = meterlink::FrameSynchroniser;
    static constexpr std::int64_t never = std::numeric_limits<std::int64_t>::max();

    struct Discarded
    {
        std::int64_t at;
        int bytes;
        Sync::Reason reason;
    };

    // Called with the 40 bytes of each frame taken and the time it was taken.
    std::function<void(const Bytes&, std::int64_t)> onFrame;

    explicit ReceiverSim(std::int64_t openAt = 0) { m_sync.open(openAt); }

    void addBytes(std::int64_t at, const std::uint8_t* data, std::size_t size)
    {
        runUntil(at);
        m_line.push_back({at, Bytes(data, data + size)});
    }
    void addBytes(std::int64_t at, const Bytes& bytes) { addBytes(at, bytes.data(), bytes.size()); }

    // The receiver is busy from `from` until `to`.
    void addStall(std::int64_t from, std::int64_t to) { m_stalls.push_back({from, to}); }

    // A resync (after a dialog or a print) at `at`: what waits is thrown away.
    void resync(std::int64_t at)
    {
        runUntil(at);
        at = freeAt(at);
        readWaiting(at, /*keep*/ false);
        const int bytes = m_sync.discard(at);
        if (bytes > 0)
            discarded.push_back({at, bytes, Sync::Reason::Resync});
        m_held.clear();
    }

    void setAccepting(bool accepting, std::int64_t at)
    {
        runUntil(at);
        at = freeAt(at);
        if (accepting)
            m_line.clear(); // what was left unread is thrown away
        m_sync.setAccepting(accepting, at);
        m_held.clear();
    }

    // Runs every action of the receiver that happens before `until`.
    void runUntil(std::int64_t until)
    {
        for (;;) {
            const std::int64_t tickAt = m_sync.nextTick() < 0 ? never : m_sync.nextTick();
            const std::int64_t arrivalAt =
                m_line.empty() || !m_sync.isAccepting() ? never : m_line.front().at;
            const std::int64_t first = std::min(tickAt, arrivalAt);
            if (first == never)
                return;
            std::int64_t at = freeAt(first);
            if (at >= until)
                return;
            // Bytes that came in before now are read before any look at the
            // line; bytes that come in just now, after a look that is due now.
            if (arrivalAt < at || (arrivalAt == at && arrivalAt < tickAt)) {
                readWaiting(at, /*keep*/ true);
                continue;
            }
            // Looks that only note the time may be folded into the last of
            // them before anything else happens: the same as looking at each.
            const std::int64_t deadline = m_sync.deadline();
            const std::int64_t bound =
                std::min({arrivalAt, until - 1, deadline < 0 ? never : deadline});
            if (bound > at && bound != never && !stalledWithin(at, bound))
                at += (bound - at) / Sync::heartbeatInterval * Sync::heartbeatInterval;
            look(at);
        }
    }

    // Runs until nothing is left to do: every burst has been decided.
    void finish()
    {
        std::int64_t end = 0;
        for (const Chunk& chunk : m_line)
            end = std::max(end, chunk.at);
        for (const auto& stall : m_stalls)
            end = std::max(end, stall.second);
        runUntil(end + 10 * Sync::quietTime);
    }

    const Sync& synchroniser() const { return m_sync; }
    std::vector<Discarded> discarded;
    int looks = 0;

private:
    struct Chunk
    {
        std::int64_t at;
        Bytes bytes;
    };

    std::int64_t freeAt(std::int64_t at) const
    {
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& stall : m_stalls) {
                if (at >= stall.first && at < stall.second) {
                    at = stall.second;
                    moved = true;
                }
            }
        }
        return at;
    }

    bool stalledWithin(std::int64_t from, std::int64_t to) const
    {
        for (const auto& stall : m_stalls)
            if (stall.first <= to && stall.second > from)
                return true;
        return false;
    }

    // Reads every byte that has come in by `at`, as one arrival.
    void readWaiting(std::int64_t at, bool keep)
    {
        Bytes bytes;
        while (!m_line.empty() && m_line.front().at <= at) {
            const Bytes& chunk = m_line.front().bytes;
            bytes.insert(bytes.end(), chunk.begin(), chunk.end());
            m_line.pop_front();
        }
        if (bytes.empty() || !keep)
            return;
        switch (m_sync.bytesArrived(int(bytes.size()), at)) {
        case Sync::Arrival::Keep:
            m_held.insert(m_held.end(), bytes.begin(), bytes.end());
            break;
        case Sync::Arrival::Drop:
            m_held.clear();
            break;
        case Sync::Arrival::Leave:
            break;
        }
    }

    void look(std::int64_t at)
    {
        ++looks;
        const Sync::Decision decision = m_sync.tick(at);
        switch (decision.action) {
        case Sync::Decision::TakeFrame:
            if (onFrame)
                onFrame(m_held, at);
            m_held.clear();
            break;
        case Sync::Decision::Discard:
            discarded.push_back({at, decision.burstBytes, decision.reason});
            m_held.clear();
            break;
        case Sync::Decision::Wait:
            break;
        }
        // Stalls that ended long ago no longer matter.
        m_stalls.erase(std::remove_if(m_stalls.begin(), m_stalls.end(),
                                      [at](const auto& stall) { return stall.second < at; }),
                       m_stalls.end());
    }

    Sync m_sync;
    std::deque<Chunk> m_line;
    std::vector<std::pair<std::int64_t, std::int64_t>> m_stalls;
    Bytes m_held;
};

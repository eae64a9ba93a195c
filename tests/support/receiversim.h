#pragma once

#include "framesynchroniser.h"
#include "meterframe.h"
#include "receiveclock.h"
#include "receiveloop.h"
#include "serialcontrol.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

// The program's ReceiveLoop on a simulated line, in simulated time: the line
// and the receiver thread's scheduling are simulated here, the loop is the
// one the program runs. Bytes come in at given times; the loop's wait ends
// when they come, when its timeout passes or when a command wakes it, and
// the thread then runs at once unless a stall holds it back: a stalled
// thread runs when the stall ends. Its scheduling is counted as the system's
// scheduler counts it: a wait that had to wait sleeps once, a thread that a
// stall kept from running was preempted (when it was running) or delayed
// after its wake-up, and the time it waited for the processor adds to its
// run delay.
//
// Feed it in time order: bytes and commands at non-decreasing times (before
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
    // Frames counted as not proven whole, when, and when the bytes thrown
    // away for them came in.
    struct Unproven
    {
        std::int64_t at;
        int frames;
        std::int64_t from;
        std::int64_t to;
    };

    // Called with the 40 bytes of each frame taken, what they say, and the
    // time it was taken.
    std::function<void(const Bytes&, const meterlink::MeterReading&, std::int64_t)> onFrame;

    explicit ReceiverSim(std::int64_t openAt = 0)
        : m_port(*this), m_clock(*this), m_listener(*this), m_now(openAt),
          m_loop(m_port, m_clock, m_listener)
    {
        m_loop.start();
    }
    ReceiverSim(const ReceiverSim&) = delete;
    ReceiverSim& operator=(const ReceiverSim&) = delete;

    void addBytes(std::int64_t at, const std::uint8_t* data, std::size_t size)
    {
        runUntil(at);
        m_line.push_back({at, Bytes(data, data + size)});
    }
    void addBytes(std::int64_t at, const Bytes& bytes) { addBytes(at, bytes.data(), bytes.size()); }

    // The receiver thread cannot run from `from` until `to`.
    void addStall(std::int64_t from, std::int64_t to) { m_stalls.push_back({from, to}); }

    // A resync of the loop requested at `at`.
    void resync(std::int64_t at)
    {
        command(at);
        m_loop.resync();
    }

    void setAccepting(bool accepting, std::int64_t at)
    {
        command(at);
        m_loop.setAccepting(accepting);
    }

    // Runs every step of the loop whose wait ends before `until`.
    void runUntil(std::int64_t until)
    {
        for (;;) {
            const std::int64_t trigger = nextTrigger(m_loop.waitDeadline(), m_loop.isAccepting());
            if (trigger == never || freeAt(trigger) >= until)
                return;
            m_loop.step();
        }
    }

    // Runs until nothing is left to do: every burst has been decided.
    void finish()
    {
        std::int64_t end = m_now;
        for (const Chunk& chunk : m_line)
            end = std::max(end, chunk.at);
        for (const auto& stall : m_stalls)
            end = std::max(end, stall.second);
        runUntil(end + 10 * Sync::quietTime);
    }

    const Sync& synchroniser() const { return m_loop.synchroniser(); }
    std::int64_t now() const { return m_now; }
    std::vector<Discarded> discarded;
    std::vector<Unproven> unproven;
    int unprovenFrames() const
    {
        int frames = 0;
        for (const Unproven& u : unproven)
            frames += u.frames;
        return frames;
    }
    int waits = 0;

private:
    struct Chunk
    {
        std::int64_t at;
        Bytes bytes;
    };

    class Port : public meterlink::SerialControl
    {
    public:
        explicit Port(ReceiverSim& sim) : m_sim(sim) {}
        bool open(const QString&) override { return true; }
        OpenError openError() const override { return OpenError::None; }
        QString errorString() const override { return {}; }
        bool isOpen() const override { return true; }
        void close() override {}
        Wait waitForInput(int timeoutMs, bool watchInput) override
        {
            return m_sim.wait(timeoutMs, watchInput);
        }
        QByteArray readAvailable() override { return m_sim.readWaiting(); }
        bool hasUnreadInput() const override
        {
            return !m_sim.m_line.empty() && m_sim.m_line.front().at <= m_sim.m_now;
        }
        void wake() override {}
        bool output(const QByteArray&) override { return true; }

    private:
        ReceiverSim& m_sim;
    };

    class Clock : public meterlink::ReceiveClock
    {
    public:
        explicit Clock(ReceiverSim& sim) : m_sim(sim) {}
        std::int64_t now() override { return m_sim.m_now; }
        std::int64_t wallNow() override { return m_sim.m_now; }
        meterlink::RunStats runStats() override { return m_sim.m_stats; }

    private:
        ReceiverSim& m_sim;
    };

    class Listener : public meterlink::ReceiveLoop::Listener
    {
    public:
        explicit Listener(ReceiverSim& sim) : m_sim(sim) {}
        void frameTaken(const QByteArray& bytes, const meterlink::MeterReading& reading,
                        std::int64_t) override
        {
            if (m_sim.onFrame)
                m_sim.onFrame(Bytes(bytes.begin(), bytes.end()), reading, m_sim.m_now);
        }
        void burstDiscarded(int bytes, Sync::Reason reason) override
        {
            m_sim.discarded.push_back({m_sim.m_now, bytes, reason});
        }
        void framesUnproven(int frames, std::int64_t from, std::int64_t to) override
        {
            m_sim.unproven.push_back({m_sim.m_now, frames, from, to});
        }
        void stateChanged(meterlink::LinkState) override {}
        void portFailed() override {}

    private:
        ReceiverSim& m_sim;
    };

    // When a wait with this deadline would end, before any stall.
    std::int64_t nextTrigger(std::int64_t deadline, bool watchInput) const
    {
        std::int64_t trigger = deadline < 0 ? never : std::max(deadline, m_now);
        if (watchInput && !m_line.empty())
            trigger = std::min(trigger, std::max(m_line.front().at, m_now));
        if (m_wakeAt >= 0)
            trigger = std::min(trigger, std::max(m_wakeAt, m_now));
        return trigger;
    }

    meterlink::SerialControl::Wait wait(int timeoutMs, bool watchInput)
    {
        using Wait = meterlink::SerialControl::Wait;
        ++waits;
        const std::int64_t trigger =
            nextTrigger(timeoutMs < 0 ? -1 : m_now + timeoutMs, watchInput);
        if (trigger == never)
            return Wait::Woken; // nothing would ever end it; runUntil never gets here
        const std::int64_t runAt = freeAt(trigger);
        if (trigger > m_now)
            ++m_stats.sleeps;
        else if (runAt > trigger)
            ++m_stats.preemptions;
        m_stats.delayUs += (runAt - trigger) * 1000;
        m_now = runAt;
        forgetStalls();
        if (watchInput && !m_line.empty() && m_line.front().at <= m_now)
            return Wait::Input;
        if (m_wakeAt >= 0 && m_wakeAt <= m_now) {
            m_wakeAt = -1;
            return Wait::Woken;
        }
        return Wait::Timeout;
    }

    // A command at `at` wakes the loop; it is carried out when the wait it
    // ended has returned.
    void command(std::int64_t at)
    {
        runUntil(at);
        m_wakeAt = at;
        while (m_wakeAt >= 0)
            m_loop.step();
    }

    QByteArray readWaiting()
    {
        QByteArray bytes;
        while (!m_line.empty() && m_line.front().at <= m_now) {
            const Bytes& chunk = m_line.front().bytes;
            bytes.append(reinterpret_cast<const char*>(chunk.data()), qsizetype(chunk.size()));
            m_line.pop_front();
        }
        return bytes;
    }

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

    // Stalls that ended before now no longer matter.
    void forgetStalls()
    {
        m_stalls.erase(std::remove_if(m_stalls.begin(), m_stalls.end(),
                                      [this](const auto& stall) { return stall.second < m_now; }),
                       m_stalls.end());
    }

    Port m_port;
    Clock m_clock;
    Listener m_listener;
    std::int64_t m_now;
    meterlink::RunStats m_stats{0, 0, 0};
    std::int64_t m_wakeAt = -1;
    std::deque<Chunk> m_line;
    std::vector<std::pair<std::int64_t, std::int64_t>> m_stalls;
    meterlink::ReceiveLoop m_loop;
};

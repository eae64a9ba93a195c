#pragma once

#include "framesynchroniser.h"
#include "meterframe.h"
#include "receiveclock.h"

#include <QByteArray>

#include <cstdint>

namespace meterlink {

class SerialControl;

enum class LinkState { Closed, Synchronising, Receiving };

// The receiving side of the link, one wait on the port at a time: it waits
// until bytes arrive or the synchroniser wants a look at the line, stamps
// what it reads, feeds the FrameSynchroniser, holds the bytes of the burst
// in progress and hands over each whole frame with the time its last byte
// arrived. No timer and no thread of its own: the receiver thread calls
// step() again and again, and a simulation calls it with a simulated port
// and clock.
//
// What a wait proves. The receiver thread does nothing but wait on the
// port, so its wait watches the line: bytes end it the moment they arrive.
// The thread may run late after they came, though, when the machine is
// busy. Where the system counts the thread's scheduling (runStats), the
// time it waited for a processor since the line was last found empty, and
// 1 ms for its own running, bound how long before the read the first byte
// came; and a wait that slept once and was woken by the bytes, with nothing
// taking the processor from the thread, tells when the first byte came
// within a millisecond or two. Where the system does not tell,
// wakeAllowance is taken. An arrival that may hide a quiet gap has its burst
// discarded by the synchroniser: a busy machine may cost a frame, never mix
// two bursts into one.
class ReceiveLoop
{
public:
    // How late the receiver may wake after bytes came, where the system
    // does not tell: see FrameSynchroniser::quietTime.
    static constexpr std::int64_t wakeAllowance = 12; // ms

    // What the loop tells, on the thread that runs it.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A whole valid frame, its 40 bytes and what they mean; wallMs is
        // the PC's clock when its last byte was read.
        virtual void frameTaken(const QByteArray& bytes, const MeterReading& reading,
                                std::int64_t wallMs) = 0;
        // A burst that is no frame was thrown away (it is logged already).
        virtual void burstDiscarded(int bytes, FrameSynchroniser::Reason reason)
        {
            Q_UNUSED(bytes);
            Q_UNUSED(reason);
        }
        // More frames could not be proven whole (see FrameSynchroniser):
        // `frames` of them, the bytes thrown away for them came in between
        // fromMs and toMs of the monotonic clock (they are logged already).
        virtual void framesUnproven(int frames, std::int64_t fromMs, std::int64_t toMs)
        {
            Q_UNUSED(frames);
            Q_UNUSED(fromMs);
            Q_UNUSED(toMs);
        }
        virtual void stateChanged(LinkState state) = 0;
        // The port stopped working; the loop has ended.
        virtual void portFailed() = 0;
    };

    ReceiveLoop(SerialControl& port, ReceiveClock& clock, Listener& listener);

    // The port has just been opened: nothing is known of what came before.
    void start();
    // One wait on the port and what follows from it. False once the port has
    // failed: the loop has ended and must not be stepped again.
    bool step();
    // When the next wait times out if nothing comes (monotonic ms); -1 when
    // it waits for bytes alone, or for a command alone while not accepting.
    std::int64_t waitDeadline() const;

    // Throws the burst in progress away; the next frame after a proven
    // quiet gap is taken.
    void resync();
    // While not accepting (the store is full) nothing is read: the bytes
    // stay unread. Accepting again throws away what was left unread.
    void setAccepting(bool accepting);
    bool isAccepting() const { return m_sync.isAccepting(); }

    LinkState state() const;
    const FrameSynchroniser& synchroniser() const { return m_sync; }

private:
    // How a wait for bytes ended: when, and by when its first byte had come
    // if the wait could tell (-1: it could not).
    struct Wake
    {
        std::int64_t at = 0;
        std::int64_t firstBy = -1;
    };

    void arrived(const Wake& wake);
    // The line was found empty at `at` (read before the look), with the
    // thread's scheduling as `stats` (read between the two).
    void markEmpty(std::int64_t at, const RunStats& stats);
    void decide(const FrameSynchroniser::Decision& decision);
    void unproven(const FrameSynchroniser::Decision& decision);
    void stateMayHaveChanged();

    SerialControl& m_port;
    ReceiveClock& m_clock;
    Listener& m_listener;
    FrameSynchroniser m_sync;
    QByteArray m_burst; // the bytes of the burst in progress that may be a frame
    std::int64_t m_lastByteWall = 0;
    // When the line was last found empty, and the thread's scheduling then.
    std::int64_t m_emptySince = 0;
    RunStats m_emptyStats;
    LinkState m_state = LinkState::Closed;
};

} // namespace meterlink

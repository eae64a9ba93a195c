#pragma once

#include <cstdint>

namespace meterlink {

// What the system counts of the calling thread's scheduling, in all since it
// began. -1 where the system does not tell.
struct RunStats
{
    // How long it waited for a processor while ready to run, in microseconds.
    std::int64_t delayUs = -1;
    // How often it gave the processor up to wait (a sleep in poll is one).
    std::int64_t sleeps = -1;
    // How often it was taken off the processor while ready to run.
    std::int64_t preemptions = -1;

    bool known() const { return delayUs >= 0 && sleeps >= 0 && preemptions >= 0; }
};

// The clocks of the receiver thread, read by that thread only.
class ReceiveClock
{
public:
    virtual ~ReceiveClock() = default;

    // Monotonic time in ms.
    virtual std::int64_t now() = 0;
    // The PC's clock: ms since 1970-01-01 00:00 UTC.
    virtual std::int64_t wallNow() = 0;
    // The thread's scheduling so far. Read after anything that may sleep:
    // the delay first, the counts last.
    virtual RunStats runStats() = 0;
};

} // namespace meterlink

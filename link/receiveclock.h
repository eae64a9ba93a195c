#pragma once

#include <cstdint>

namespace meterlink {

// The clocks of the receiver thread, read by that thread only.
class ReceiveClock
{
public:
    virtual ~ReceiveClock() = default;

    // Monotonic time in ms.
    virtual std::int64_t now() = 0;
    // The PC's clock: ms since 1970-01-01 00:00 UTC.
    virtual std::int64_t wallNow() = 0;
    // How long this thread has in all waited for a processor while it was
    // ready to run, in microseconds; -1 when the system does not tell. What
    // it grew by across a wait bounds how late the thread woke.
    virtual std::int64_t runDelay() = 0;
};

} // namespace meterlink

#pragma once

#include "receiveclock.h"

namespace meterlink {

// The system's clocks for the thread that makes and uses it: the steady
// clock, the PC's clock, and on Linux the thread's run delay from the
// scheduler's statistics (/proc/thread-self/schedstat).
class SystemReceiveClock : public ReceiveClock
{
public:
    SystemReceiveClock();
    ~SystemReceiveClock() override;
    SystemReceiveClock(const SystemReceiveClock&) = delete;
    SystemReceiveClock& operator=(const SystemReceiveClock&) = delete;

    std::int64_t now() override;
    std::int64_t wallNow() override;
    std::int64_t runDelay() override;

private:
    int m_schedstat = -1;
};

} // namespace meterlink

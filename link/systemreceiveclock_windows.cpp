#include "systemreceiveclock.h"

namespace meterlink {

SystemReceiveClock::SystemReceiveClock() = default;

SystemReceiveClock::~SystemReceiveClock() = default;

// Windows does not tell a thread's wait for a processor: the receive loop
// takes its allowance instead.
RunStats SystemReceiveClock::runStats()
{
    return {};
}

} // namespace meterlink

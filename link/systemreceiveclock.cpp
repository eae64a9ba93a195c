#include "systemreceiveclock.h"

#include <QDateTime>

#include <chrono>

namespace meterlink {

// The thread's scheduling is the system's own: systemreceiveclock_linux.cpp
// and systemreceiveclock_windows.cpp.

std::int64_t SystemReceiveClock::now()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemReceiveClock::wallNow()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace meterlink

#include "systemreceiveclock.h"

#include <QDateTime>

#include <chrono>
#include <cstdlib>

#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace meterlink {

SystemReceiveClock::SystemReceiveClock()
{
#ifdef __linux__
    // thread-self names the thread that opens it: the clock is made by the
    // thread that reads it.
    m_schedstat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
#endif
}

SystemReceiveClock::~SystemReceiveClock()
{
#ifdef __linux__
    if (m_schedstat >= 0)
        ::close(m_schedstat);
#endif
}

std::int64_t SystemReceiveClock::now()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemReceiveClock::wallNow()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// "<ns on a processor> <ns waiting for one> <timeslices>"
std::int64_t SystemReceiveClock::runDelay()
{
#ifdef __linux__
    if (m_schedstat < 0)
        return -1;
    char text[96];
    const ssize_t n = ::pread(m_schedstat, text, sizeof text - 1, 0);
    if (n <= 0)
        return -1;
    text[n] = '\0';
    char* end = nullptr;
    std::strtoll(text, &end, 10);
    if (end == text)
        return -1;
    const char* waiting = end;
    const long long nanoseconds = std::strtoll(waiting, &end, 10);
    return end == waiting ? -1 : nanoseconds / 1000;
#else
    return -1;
#endif
}

} // namespace meterlink

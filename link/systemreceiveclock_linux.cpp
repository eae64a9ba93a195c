#include "systemreceiveclock.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace meterlink {

SystemReceiveClock::SystemReceiveClock()
{
    // thread-self names the thread that opens it: the clock is made by the
    // thread that reads it.
    m_schedstat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
}

SystemReceiveClock::~SystemReceiveClock()
{
    if (m_schedstat >= 0)
        ::close(m_schedstat);
}

RunStats SystemReceiveClock::runStats()
{
    RunStats stats;
    if (m_schedstat < 0)
        return stats;
    // "<ns on a processor> <ns waiting for one> <timeslices>"
    char text[96];
    const ssize_t n = ::pread(m_schedstat, text, sizeof text - 1, 0);
    if (n <= 0)
        return stats;
    text[n] = '\0';
    char* end = nullptr;
    std::strtoll(text, &end, 10);
    if (end == text)
        return stats;
    const char* waiting = end;
    const long long nanoseconds = std::strtoll(waiting, &end, 10);
    rusage usage{};
    if (end == waiting || ::getrusage(RUSAGE_THREAD, &usage) != 0)
        return stats;
    stats.delayUs = nanoseconds / 1000;
    stats.sleeps = usage.ru_nvcsw;
    stats.preemptions = usage.ru_nivcsw;
    return stats;
}

} // namespace meterlink

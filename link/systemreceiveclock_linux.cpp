#include "systemreceiveclock.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace meterlink {

namespace {

// The decimal field at p (after any spaces), p left behind it; -1 when there
// is none. The kernel writes plain digits separated by spaces. Read many
// times a frame, so plainer than strtoll, which weighs locales and signs.
long long nextField(const char*& p)
{
    while (*p == ' ')
        ++p;
    if (*p < '0' || *p > '9')
        return -1;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + (*p - '0');
    return value;
}

} // namespace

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
    const char* at = text;
    if (nextField(at) < 0)
        return stats;
    const long long nanoseconds = nextField(at);
    rusage usage{};
    if (nanoseconds < 0 || ::getrusage(RUSAGE_THREAD, &usage) != 0)
        return stats;
    stats.delayUs = nanoseconds / 1000;
    stats.sleeps = usage.ru_nvcsw;
    stats.preemptions = usage.ru_nivcsw;
    return stats;
}

} // namespace meterlink

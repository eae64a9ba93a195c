/*
 * Estimates when the bytes of a read arrived from the receiver thread's scheduling counters, read
 * around its wait and around its read.
 */
#include "arrivaltime.h"

#include <algorithm>

namespace meterlink {

std::int64_t firstByteProvenBy(const RunStats& beforeWait, const RunStats& afterWait,
                               std::int64_t wokeAt, std::int64_t deadline)
{
    if (!beforeWait.known() || !afterWait.known() || afterWait.sleeps - beforeWait.sleeps != 1 ||
        afterWait.preemptions != beforeWait.preemptions)
        return -1;
    const std::int64_t delayUs = afterWait.delayUs - beforeWait.delayUs;
    // Example: woke at 1000 with 2500 µs more run delay gives 1000 + 1 - 2 = 999.
    const std::int64_t readyBy = wokeAt + 1 - delayUs / 1000;
    // Ready within a millisecond of the deadline: the timeout may have woken it.
    if (deadline >= 0 && readyBy >= deadline - 1)
        return -1;
    return readyBy;
}

std::int64_t earliestArrival(std::int64_t emptySince, const RunStats& emptyStats,
                             std::int64_t readFrom, const RunStats& readStats,
                             std::int64_t allowance)
{
    // Example: delays 1500 µs apart give (1500 + 999) / 1000 + 1 = 3 ms, so a read at 500 gives
    // 497 unless emptySince is later.
    const std::int64_t waited = readStats.known() && emptyStats.known()
                                    ? (readStats.delayUs - emptyStats.delayUs + 999) / 1000 + 1
                                    : allowance;
    return std::max(emptySince, readFrom - waited);
}

} // namespace meterlink

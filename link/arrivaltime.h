#pragma once

#include "receiveclock.h"

#include <cstdint>

namespace meterlink {

// When the bytes of one read came in, worked out from the receiver thread's
// scheduling (RunStats) around its wait and its read. Times in ms of the
// monotonic clock.
//
// What the system must keep for these to hold (Linux keeps it; where it does
// not tell, RunStats is unknown and the caller's allowance is taken):
// - delayUs grows by exactly the time the thread was ready to run but had no
//   processor (/proc/thread-self/schedstat, second field);
// - sleeps counts every time the thread gave up the processor to wait
//   (voluntary switches), and a wait in poll that returns at once sleeps
//   not at all;
// - preemptions counts every time it was taken off while ready to run
//   (involuntary switches);
// - the delay is read before the counts, and all of it after anything that
//   may sleep, so that a read never misses a switch the delay holds.

// The latest time the first byte can have come when the wait itself proves
// it, else -1. It does when the wait slept exactly once, nothing took the
// processor from the thread, and it became ready to run before its timeout
// (deadline, -1 for none) could have woken it: then the bytes woke it, and
// from then on it only waited for a processor. wokeAt is the clock read
// after the wait; beforeWait and afterWait the thread's scheduling around it.
std::int64_t firstByteProvenBy(const RunStats& beforeWait, const RunStats& afterWait,
                               std::int64_t wokeAt, std::int64_t deadline);

// The earliest time the bytes of a read can have come: the line was found
// empty at emptySince, with the thread's scheduling as emptyStats; the read
// began at readFrom, with readStats. Since then the thread ran (1 ms is
// allowed for it), slept until a byte came, or waited for a processor: the
// bytes came at most that wait, rounded up, and 1 ms before the read.
// allowance is taken where either scheduling is unknown.
std::int64_t earliestArrival(std::int64_t emptySince, const RunStats& emptyStats,
                             std::int64_t readFrom, const RunStats& readStats,
                             std::int64_t allowance);

} // namespace meterlink

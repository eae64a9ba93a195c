#pragma once

#include <QtGlobal>

#include <limits>
#include <optional>
#include <vector>

namespace model {

class SampleStore;

// The moments of a recording's samples, read once from their date and time
// texts (localDateTimeOf), and the recording's usual interval between two
// samples. Built when a recording is to be looked at; its statistics then
// need no text read again. Describes the store as it was when built.
class SampleTimes
{
public:
    explicit SampleTimes(const SampleStore& store);

    int count() const { return int(m_seconds.size()); }

    // The moment of sample k (1 <= k <= count()) in seconds since 1970 UTC;
    // none when its texts are no date and time.
    std::optional<qint64> secondsOf(int k) const;

    // The usual interval between consecutive samples, in whole seconds: the
    // median of the steps between consecutive samples whose times read (a
    // clock set back, a negative step, is left out), and at least 1 s. The
    // texts tell whole seconds only, and the meter sends several frames a
    // second, so most steps are 0 and a few 1: the median is 0 and the
    // interval the texts' resolution, 1 s. For frames every p seconds
    // without jitter, no step is longer than twice this interval. 1 when
    // no step is known.
    qint64 usualInterval() const { return m_usualInterval; }

private:
    static constexpr qint64 unread = std::numeric_limits<qint64>::min();

    std::vector<qint64> m_seconds; // unread where the texts are no moment
    qint64 m_usualInterval = 1;
};

} // namespace model

#include "clock.h"

#include "userformats.h"

namespace model {

namespace {

std::time_t secondOf(qint64 msSinceEpoch)
{
    // Whole seconds, toward the past also before 1970.
    return std::time_t(msSinceEpoch >= 0 ? msSinceEpoch / 1000 : (msSinceEpoch - 999) / 1000);
}

} // namespace

// Formatting costs more than a frame's whole decoding; within one second the
// text cannot change.
const QString& SystemClock::text(Cached& cached, std::time_t second,
                                 QString (UserFormats::*format)(std::time_t) const)
{
    if (second != cached.second)
        cached = {second, (m_formats.*format)(second)};
    return cached.text;
}

QString SystemClock::dateText()
{
    return text(m_date, std::time(nullptr), &UserFormats::dateText);
}

QString SystemClock::timeText()
{
    return text(m_time, std::time(nullptr), &UserFormats::timeText);
}

QString SystemClock::dateTextAt(qint64 msSinceEpoch)
{
    return text(m_date, secondOf(msSinceEpoch), &UserFormats::dateText);
}

QString SystemClock::timeTextAt(qint64 msSinceEpoch)
{
    return text(m_time, secondOf(msSinceEpoch), &UserFormats::timeText);
}

} // namespace model

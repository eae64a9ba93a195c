#include "clock.h"

#include "userformats.h"

namespace model {

// Formatting costs more than a frame's whole decoding; within one second the
// text cannot change.
QString SystemClock::dateText()
{
    const std::time_t now = std::time(nullptr);
    if (now != m_date.second)
        m_date = {now, m_formats.dateText(now)};
    return m_date.text;
}

QString SystemClock::timeText()
{
    const std::time_t now = std::time(nullptr);
    if (now != m_time.second)
        m_time = {now, m_formats.timeText(now)};
    return m_time.text;
}

} // namespace model

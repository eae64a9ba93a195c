#include "zoneline.h"

namespace output {

void ZoneLine::zoneAdvance()
{
    const qsizetype nextZone = (m_text.size() / zoneWidth + 1) * zoneWidth;
    m_text.resize(nextZone, QLatin1Char(' '));
}

void ZoneLine::appendWholeNumber(std::int64_t number)
{
    m_text.append(number < 0 ? QLatin1Char('-') : QLatin1Char(' '));
    // The magnitude as unsigned, so that the most negative number has one too.
    const std::uint64_t magnitude =
        number < 0 ? std::uint64_t(0) - std::uint64_t(number) : std::uint64_t(number);
    m_text.append(QString::number(magnitude));
    m_text.append(QLatin1Char(' '));
}

} // namespace output

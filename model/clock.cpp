#include "clock.h"

#include <clocale>

namespace model {

QString SystemClock::format(const char* pattern, Cached& cache)
{
    const std::time_t now = std::time(nullptr);
    // Formatting costs more than a frame's whole decoding; within one second
    // the text cannot change.
    if (now == cache.second)
        return cache.text;
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[128];
    const std::size_t length = std::strftime(buffer, sizeof buffer, pattern, &local);
    cache.second = now;
    cache.text = QString::fromLocal8Bit(buffer, qsizetype(length));
    return cache.text;
}

QString SystemClock::dateText()
{
    return format("%x", m_date);
}

QString SystemClock::timeText()
{
    return format("%X", m_time);
}

QChar systemDecimalSeparator()
{
    const std::lconv* conventions = std::localeconv();
    if (conventions && conventions->decimal_point && conventions->decimal_point[0])
        return QString::fromLocal8Bit(conventions->decimal_point).at(0);
    return QLatin1Char('.');
}

} // namespace model

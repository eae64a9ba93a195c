#include "datereading.h"

#include <QLocale>

#include <initializer_list>

namespace model {
namespace {

QDate readDate(const QString& text, const QLocale& user)
{
    const QDate date = user.toDate(text, QLocale::ShortFormat);
    if (date.isValid())
        return date;
    for (const char* format : {"M/d/yyyy", "d.M.yyyy", "yyyy-MM-dd", "d/M/yyyy"}) {
        const QDate other = QDate::fromString(text, QLatin1String(format));
        if (other.isValid())
            return other;
    }
    return {};
}

QTime readTime(const QString& text, const QLocale& user)
{
    const QTime time = user.toTime(text, QLocale::LongFormat);
    if (time.isValid())
        return time;
    for (const char* format : {"H:mm:ss", "h:mm:ss AP", "h:mm:ss ap"}) {
        const QTime other = QTime::fromString(text, QLatin1String(format));
        if (other.isValid())
            return other;
    }
    return {};
}

} // namespace

// The texts come from GetDateFormatEx's short date and GetTimeFormatEx's time
// in the user's locale (WindowsFormats): Qt's system locale reads the same
// two formats.
QDateTime localDateTimeOf(const QString& date, const QString& time)
{
    const QLocale user = QLocale::system();
    const QDate day = readDate(date, user);
    const QTime clock = readTime(time, user);
    if (!day.isValid() || !clock.isValid())
        return {};
    return QDateTime(day, clock);
}

} // namespace model

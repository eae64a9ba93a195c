#include "datereading.h"

#include <ctime>
#include <initializer_list>

namespace model {
namespace {

// Reads text whole with one of the C library's formats.
bool readWith(const QByteArray& text, const std::initializer_list<const char*>& formats,
              std::tm& into)
{
    for (const char* format : formats) {
        std::tm parsed = into;
        const char* end = ::strptime(text.constData(), format, &parsed);
        if (end && *end == '\0') {
            into = parsed;
            return true;
        }
    }
    return false;
}

} // namespace

// The texts come from the C library's %x and %X in the user's locale
// (LocaleFormats).
QDateTime localDateTimeOf(const QString& date, const QString& time)
{
    std::tm parsed{};
    parsed.tm_isdst = -1;
    if (!readWith(date.toLocal8Bit(), {"%x", "%m/%d/%Y", "%d.%m.%Y", "%Y-%m-%d", "%d/%m/%Y"},
                  parsed) ||
        !readWith(time.toLocal8Bit(), {"%X", "%H:%M:%S", "%I:%M:%S %p"}, parsed))
        return {};
    const QDate day(parsed.tm_year + 1900, parsed.tm_mon + 1, parsed.tm_mday);
    const QTime clock(parsed.tm_hour, parsed.tm_min, parsed.tm_sec);
    if (!day.isValid() || !clock.isValid())
        return {};
    return QDateTime(day, clock);
}

} // namespace model

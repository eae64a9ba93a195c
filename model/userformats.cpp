/*
 * Reads the user's formats from the C library locale: strftime's %x and %X on localtime, the
 * decimal point from localeconv, and a code page chosen from the language in LC_CTYPE's name.
 */
#include "userformats.h"

#include <clocale>
#include <cstring>

namespace model {
namespace {

QString formatted(const char* pattern, std::time_t moment)
{
    // The program runs on one thread, so the shared result of localtime is safe.
    const std::tm* local = std::localtime(&moment);
    // localtime gives null for a moment it cannot represent, and the text is then empty.
    if (!local)
        return QString();
    char buffer[128];
    // strftime returns 0 when the result does not fit in 128 bytes, which also yields an empty
    // text.
    const std::size_t length = std::strftime(buffer, sizeof buffer, pattern, local);
    return QString::fromLocal8Bit(buffer, qsizetype(length));
}

} // namespace

QString LocaleFormats::dateText(std::time_t moment) const
{
    return formatted("%x", moment);
}

QString LocaleFormats::timeText(std::time_t moment) const
{
    return formatted("%X", moment);
}

QChar LocaleFormats::decimalSeparator() const
{
    const std::lconv* conventions = std::localeconv();
    if (conventions && conventions->decimal_point && conventions->decimal_point[0])
        return QString::fromLocal8Bit(conventions->decimal_point).at(0);
    return QLatin1Char('.');
}

int LocaleFormats::ansiCodePage() const
{
    return ansiCodePageForLocale(std::setlocale(LC_CTYPE, nullptr));
}

int ansiCodePageForLocale(const char* localeName)
{
    if (!localeName)
        return 1252;
    // The language part ends at the first '_', '.' or '@': "tr_TR.UTF-8" and "tr" give 1254, "tra"
    // gives 1252.
    const std::size_t languageLength = std::strcspn(localeName, "_.@");
    if (languageLength == 2 && std::strncmp(localeName, "tr", 2) == 0)
        return 1254;
    return 1252;
}

} // namespace model

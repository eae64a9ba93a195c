/*
 * Formats dates, times and the decimal separator through the Windows locale functions, using the
 * user's default locale. Moments are turned into SYSTEMTIME via localtime_s, and each API's
 * returned length, which includes the NUL, is turned into a QString by fromBuffer. A failing call
 * returns 0, which becomes empty text.
 */
#include "windowsformats.h"

#include <windows.h>

namespace model {
namespace {

// The local time of moment as Windows wants it for formatting; false when the
// C library cannot convert it.
bool localSystemTime(std::time_t moment, SYSTEMTIME& out)
{
    std::tm local{};
    if (localtime_s(&local, &moment) != 0)
        return false;
    // Fields not set below, such as wMilliseconds, stay 0.
    out = SYSTEMTIME{};
    // tm_year counts from 1900 and tm_mon from 0; SYSTEMTIME wants the full year and a month from
    // 1.
    out.wYear = WORD(local.tm_year + 1900);
    out.wMonth = WORD(local.tm_mon + 1);
    out.wDayOfWeek = WORD(local.tm_wday);
    out.wDay = WORD(local.tm_mday);
    out.wHour = WORD(local.tm_hour);
    out.wMinute = WORD(local.tm_min);
    out.wSecond = WORD(local.tm_sec);
    return true;
}

// A return of 0 (the call failed) and 1 (an empty text) both give an empty QString.
QString fromBuffer(const wchar_t* buffer, int length)
{
    // The length counts the terminating NUL.
    return length > 1 ? QString::fromWCharArray(buffer, length - 1) : QString();
}

} // namespace

QString WindowsFormats::dateText(std::time_t moment) const
{
    SYSTEMTIME time;
    if (!localSystemTime(moment, time))
        return QString();
    wchar_t buffer[128];
    // A null format with DATE_SHORTDATE uses the user's own short date pattern; 128 is the buffer
    // size in characters.
    return fromBuffer(buffer, GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &time,
                                              nullptr, buffer, 128, nullptr));
}

QString WindowsFormats::timeText(std::time_t moment) const
{
    SYSTEMTIME time;
    if (!localSystemTime(moment, time))
        return QString();
    wchar_t buffer[128];
    // Flags 0 and a null format use the user's time format as it stands.
    return fromBuffer(buffer,
                      GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, nullptr, buffer, 128));
}

QChar WindowsFormats::decimalSeparator() const
{
    wchar_t buffer[8];
    // A failed read or an empty separator falls back to '.'.
    const QString separator = fromBuffer(
        buffer, GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8));
    return separator.isEmpty() ? QLatin1Char('.') : separator.at(0);
}

int WindowsFormats::ansiCodePage() const
{
    return int(GetACP());
}

} // namespace model

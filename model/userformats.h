#pragma once

#include <QChar>
#include <QString>

#include <ctime>

namespace model {

// The user's date, time and number formats and the system's 8-bit code page,
// as the platform keeps them: the one place the program asks for them.
class UserFormats
{
public:
    virtual ~UserFormats() = default;
    // The local time of `moment` as the user's short date ("12/24/2010" in
    // en_US) and as the user's time with seconds ("10:30:15 AM").
    virtual QString dateText(std::time_t moment) const = 0;
    virtual QString timeText(std::time_t moment) const = 0;
    virtual QChar decimalSeparator() const = 0;
    // The system's ANSI code page, in which text files are written: 1254 on a
    // Turkish system, 1252 on a Western European one and every other.
    virtual int ansiCodePage() const = 0;
};

// The formats of the C library's current locale, as the program set it at
// start-up: LC_TIME's %x and %X, LC_NUMERIC's decimal point, and the code
// page that goes with LC_CTYPE's language.
class LocaleFormats : public UserFormats
{
public:
    QString dateText(std::time_t moment) const override;
    QString timeText(std::time_t moment) const override;
    QChar decimalSeparator() const override;
    int ansiCodePage() const override;
};

// The code page Windows picks for a user's language: 1254 for Turkish, 1252
// for the Western European languages and for every other or unknown name.
// localeName is a C library locale name such as "tr_TR.UTF-8"; only its
// language part counts.
int ansiCodePageForLocale(const char* localeName);

} // namespace model

#pragma once

#include "userformats.h"

namespace model {

// The user's formats as Windows keeps them in the user's locale: the short
// date format, the time format (with seconds), the decimal separator, and the
// system's ANSI code page. They are read at every call; the program reads them
// once at start-up.
class WindowsFormats : public UserFormats
{
public:
    QString dateText(std::time_t moment) const override;
    QString timeText(std::time_t moment) const override;
    QChar decimalSeparator() const override;
    int ansiCodePage() const override;
};

} // namespace model

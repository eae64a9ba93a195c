#pragma once

#include "codepage.h"
#include "edition.h"

#include <QChar>

namespace output {

// What the report and the export take from outside the store: the edition's
// texts, the PC's code page and the user's decimal separator (the report's
// numbers only; the export always writes a period).
struct OutputFormat
{
    lang::Edition edition = lang::Edition::English;
    CodePage codePage = CodePage::windows1252;
    QChar decimalSeparator = QLatin1Char('.');

    // The built edition, and the code page and decimal separator of the C
    // library's current locale, read now.
    static OutputFormat system();
};

} // namespace output

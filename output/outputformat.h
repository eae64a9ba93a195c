#pragma once

#include "codepage.h"
#include "edition.h"

#include <QChar>

namespace model {
class UserFormats;
}

namespace output {

// What the report and the export take from outside the store: the edition's
// texts, the PC's code page and the user's decimal separator (the report's
// numbers only; the export always writes a period). The dates and times come
// in the user's formats with the samples and from the clock.
struct OutputFormat
{
    lang::Edition edition = lang::Edition::English;
    CodePage codePage = CodePage::windows1252;
    QChar decimalSeparator = QLatin1Char('.');

    // The edition's, with the code page and decimal separator of the user's
    // formats; built once at start-up.
    static OutputFormat of(lang::Edition edition, const model::UserFormats& formats);
};

} // namespace output

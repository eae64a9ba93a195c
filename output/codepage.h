#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace output {

// The PC's 8-bit ANSI code page, in which the report and the export are
// written: one byte per character, no byte order mark.
enum class CodePage { windows1252, windows1254 };

// The code page Windows picks from a user's language: Windows-1254 for
// Turkish, Windows-1252 for the Western European languages and for every
// other or unknown name. localeName is a C library locale name such as
// "tr_TR.UTF-8"; only its language part counts.
CodePage codePageForLocale(const char* localeName);

// The code page of the C library's current LC_CTYPE locale.
CodePage systemCodePage();

// Appends text to out in the code page, one byte per character; a character
// the code page cannot hold becomes "?" (a surrogate pair is one character).
void appendEncoded(QByteArray& out, QStringView text, CodePage codePage);
QByteArray encoded(QStringView text, CodePage codePage);

// The text that bytes in the code page stand for: the inverse of encoded()
// for every byte it writes. A byte the code page leaves unassigned becomes
// U+FFFD.
QString decoded(QByteArrayView bytes, CodePage codePage);

} // namespace output

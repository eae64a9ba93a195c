#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace output {

// The PC's 8-bit ANSI code page, in which the report and the export are
// written: one byte per character, no byte order mark.
enum class CodePage { windows1252, windows1254 };

// The code page of a Windows code page number: 1254 is Windows-1254, every
// other number Windows-1252.
CodePage codePageNumbered(int ansiCodePage);

// Appends text to out in the code page, one byte per character; a character
// the code page cannot hold becomes "?" (a surrogate pair is one character).
void appendEncoded(QByteArray& out, QStringView text, CodePage codePage);
QByteArray encoded(QStringView text, CodePage codePage);

// What closes every line of the program's files: CR LF.
inline constexpr QByteArrayView lineEnd("\r\n");

// Appends text as one line: encoded as appendEncoded does, then lineEnd.
void appendEncodedLine(QByteArray& out, QStringView text, CodePage codePage);
QByteArray encodedLine(QStringView text, CodePage codePage);

// The text that bytes in the code page stand for: the inverse of encoded()
// for every byte it writes. A byte the code page leaves unassigned becomes
// U+FFFD.
QString decoded(QByteArrayView bytes, CodePage codePage);

// The position of the first byte the code page leaves unassigned (which
// decoded() turns into U+FFFD); -1 when every byte stands for a character.
qsizetype firstUnassignedByte(QByteArrayView bytes, CodePage codePage);

// The code page's name as Windows gives it: "Windows-1252", "Windows-1254".
QString codePageName(CodePage codePage);

} // namespace output

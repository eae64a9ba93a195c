/*
 * Converts text to and from the two 8-bit code pages, one byte per UTF-16 character. ASCII passes
 * through unchanged, and Windows-1252 keeps 0xA0 to 0xFF as the same code points. The bytes 0x80
 * to 0x9F go through a table. Windows-1254 reuses the 1252 mapping and lays its own letters and
 * gaps over it. Nothing fails: a character with no byte becomes "?", a byte with no character
 * decodes to U+FFFD, and firstUnassignedByte finds such bytes with the same decoders.
 */
#include "codepage.h"

namespace output {
namespace {

// Bytes 0x80 to 0x9F of Windows-1252; 0 where the byte holds no character.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Windows-1254 is Windows-1252 without Ž and ž, with six Turkish letters in
// place of Ð, Ý, Þ, ð, ý, þ.
constexpr unsigned char windows1254Missing[] = {0x8E, 0x9E};
struct TurkishLetter
{
    char16_t character;
    unsigned char byte;
};
constexpr TurkishLetter windows1254Letters[] = {{0x011E, 0xD0}, {0x0130, 0xDD}, {0x015E, 0xDE},
                                                {0x011F, 0xF0}, {0x0131, 0xFD}, {0x015F, 0xFE}};

constexpr char unrepresentable = '?';

bool isTurkishLetterByte(unsigned char byte)
{
    for (const TurkishLetter& letter : windows1254Letters) {
        if (letter.byte == byte)
            return true;
    }
    return false;
}

char encodeWindows1252(char16_t c)
{
    // U+00E9 encodes to byte 0xE9. The C1 range 0x80 to 0x9F is not encoded as itself, so such
    // characters fall through to the table search.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // Entry i stands for byte 0x80 + i. A zero entry never matches here, since c is at least 0x80.
    for (int i = 0; i < 32; ++i) {
        if (windows1252High[i] == c)
            return char(0x80 + i);
    }
    return unrepresentable;
}

char encodeWindows1254(char16_t c)
{
    if (c < 0x80)
        return char(c);
    for (const TurkishLetter& letter : windows1254Letters) {
        if (letter.character == c)
            return char(letter.byte);
    }
    // Any other character is encoded as Windows-1252 does it. The result is rejected when
    // Windows-1254 uses that byte for a Turkish letter or leaves it unassigned, since there the
    // byte would decode to something else.
    const auto byte = static_cast<unsigned char>(encodeWindows1252(c));
    if (isTurkishLetterByte(byte))
        return unrepresentable;
    for (const unsigned char missing : windows1254Missing) {
        if (missing == byte)
            return unrepresentable;
    }
    return char(byte);
}

char16_t decodeWindows1252(unsigned char byte)
{
    if (byte < 0x80 || byte >= 0xA0)
        return char16_t(byte);
    // The index is 0 to 31, because the byte lies in 0x80 to 0x9F here.
    const char16_t c = windows1252High[byte - 0x80];
    return c != 0 ? c : char16_t(QChar::ReplacementCharacter);
}

char16_t decodeWindows1254(unsigned char byte)
{
    // The Turkish letters are checked before the Windows-1252 fallback, so they override its
    // characters at the same bytes.
    for (const TurkishLetter& letter : windows1254Letters) {
        if (letter.byte == byte)
            return letter.character;
    }
    for (const unsigned char missing : windows1254Missing) {
        if (missing == byte)
            return char16_t(QChar::ReplacementCharacter);
    }
    return decodeWindows1252(byte);
}

} // namespace

CodePage codePageNumbered(int ansiCodePage)
{
    // Any number other than 1254, including 0 or a negative one, gives Windows-1252.
    return ansiCodePage == 1254 ? CodePage::windows1254 : CodePage::windows1252;
}

void appendEncoded(QByteArray& out, QStringView text, CodePage codePage)
{
    const qsizetype start = out.size();
    // The output is sized at one byte per UTF-16 unit, an upper bound. A surrogate pair uses two
    // units but writes one byte, so the final resize trims the unused bytes: three units holding
    // one pair reserve 3 bytes and keep 2.
    out.resize(start + text.size());
    char* bytes = out.data() + start;
    qsizetype written = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes[written++] = char(c);
            continue;
        }
        // Only a complete pair is skipped as one character. A lone surrogate reaches the encoders,
        // which find no byte for it and return "?".
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            bytes[written++] = unrepresentable;
            continue;
        }
        bytes[written++] =
            codePage == CodePage::windows1254 ? encodeWindows1254(c) : encodeWindows1252(c);
    }
    out.resize(start + written);
}

QByteArray encoded(QStringView text, CodePage codePage)
{
    QByteArray out;
    appendEncoded(out, text, codePage);
    return out;
}

void appendEncodedLine(QByteArray& out, QStringView text, CodePage codePage)
{
    appendEncoded(out, text, codePage);
    out.append(lineEnd);
}

QByteArray encodedLine(QStringView text, CodePage codePage)
{
    QByteArray out;
    appendEncodedLine(out, text, codePage);
    return out;
}

QString decoded(QByteArrayView bytes, CodePage codePage)
{
    // Each byte gives exactly one UTF-16 unit, so the string is sized once and filled in place.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80)
            out[i] = char16_t(byte);
        else
            out[i] = codePage == CodePage::windows1254 ? decodeWindows1254(byte)
                                                       : decodeWindows1252(byte);
    }
    return text;
}

qsizetype firstUnassignedByte(QByteArrayView bytes, CodePage codePage)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80)
            continue;
        const char16_t c =
            codePage == CodePage::windows1254 ? decodeWindows1254(byte) : decodeWindows1252(byte);
        // Only a high byte can decode to U+FFFD, which is why ASCII bytes are skipped.
        if (c == char16_t(QChar::ReplacementCharacter))
            return i;
    }
    return -1;
}

QString codePageName(CodePage codePage)
{
    return codePage == CodePage::windows1254 ? QStringLiteral("Windows-1254")
                                             : QStringLiteral("Windows-1252");
}

} // namespace output

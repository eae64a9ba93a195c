#include "csvrecord.h"

#include "numbertext.h"
#include "texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace output {
namespace {

constexpr QLatin1Char quote('"');
constexpr QLatin1Char comma(',');

void appendQuoted(QString& line, QStringView text)
{
    line.append(quote);
    line.append(text);
    line.append(quote);
}

void appendWholeNumber(QString& line, std::int32_t number)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    line.append(QLatin1String(buffer, result.ptr - buffer));
}

bool parseWhole(QByteArrayView field, std::int64_t& number)
{
    const char* end = field.data() + field.size();
    const auto result = std::from_chars(field.data(), end, number);
    return result.ec == std::errc() && result.ptr == end && field.size() > 0;
}

bool parseValue(QByteArrayView field, double& value)
{
    const char* end = field.data() + field.size();
    const auto result = std::from_chars(field.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && field.size() > 0 &&
           std::isfinite(value);
}

// A date or time text as the user's formats write it through the code page:
// letters, digits, spaces and the few marks dates and times use ("?" stands
// for a letter the code page lacks); no control character, no quote, no
// markup, and short. Every user's date and time holds a digit and begins
// with a letter, a digit or a space: a text that begins with a mark ("=",
// "+", "-", "@") is no date, and a spreadsheet would take it for a formula.
bool plausibleText(QByteArrayView bytes, const QString& text)
{
    if (bytes.isEmpty() || bytes.size() > maximumTextBytes)
        return false;
    const QChar begin = text.front();
    if (!(begin.isLetterOrNumber() || begin.category() == QChar::Separator_Space ||
          begin == QLatin1Char('?')) ||
        !std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }))
        return false;
    for (const QChar c : text) {
        if (c.isLetterOrNumber() || c.isMark())
            continue;
        switch (c.category()) {
        case QChar::Separator_Space:
        case QChar::Other_Format:
            continue;
        default:
            break;
        }
        if (!QStringView(u".,/-:'?()").contains(c))
            return false;
    }
    return true;
}

// Every header, the preferred code page's first.
template <typename Match> std::optional<CsvHeader> firstHeader(CodePage preferred, Match matches)
{
    const CodePage other =
        preferred == CodePage::windows1252 ? CodePage::windows1254 : CodePage::windows1252;
    for (const CodePage codePage : {preferred, other}) {
        for (const lang::Edition edition : lang::allEditions) {
            if (matches(encodedLine(csvHeaderLine(edition), codePage)))
                return CsvHeader{edition, codePage};
        }
    }
    return std::nullopt;
}

} // namespace

QString csvHeaderLine(lang::Edition edition)
{
    QString line;
    for (const QString& name : lang::textList(lang::TXT_EXPORT_HEADER, edition)) {
        if (!line.isEmpty())
            line.append(comma);
        appendQuoted(line, name);
    }
    return line;
}

void csvSampleLine(QString& line, const model::SampleRecord& sample)
{
    line.resize(0);
    appendWholeNumber(line, sample.number);
    line.append(comma);
    appendQuoted(line, sample.date);
    line.append(comma);
    appendQuoted(line, sample.time);
    for (const double value : sample.value) {
        line.append(comma);
        model::appendNumberText(line, value, QLatin1Char('.'));
    }
}

std::optional<CsvHeader> csvHeaderOf(QByteArrayView line, CodePage preferred)
{
    return firstHeader(preferred, [line](const QByteArray& header) {
        return header.size() == line.size() + lineEnd.size() && header.startsWith(line);
    });
}

std::optional<CsvHeader> csvHeaderBegunBy(QByteArrayView bytes, CodePage preferred)
{
    return firstHeader(preferred,
                       [bytes](const QByteArray& header) { return header.startsWith(bytes); });
}

//   number,"date","time",velocity,temperature,flow,area
// The four values hold no comma and no quote; the texts are taken between
// the quotes after the number and the quotes before the values.
bool CsvRowReader::read(QByteArrayView line, std::int64_t number, CsvRow& row)
{
    qsizetype end = line.size();
    for (int c = model::channelCount - 1; c >= 0; --c) {
        const qsizetype at = line.lastIndexOf(',', end - 1);
        if (at < 0 || !parseValue(line.sliced(at + 1, end - at - 1), row.value[c]))
            return false;
        end = at;
    }
    const qsizetype firstComma = line.indexOf(',');
    std::int64_t written = 0;
    if (firstComma <= 0 || firstComma >= end || !parseWhole(line.first(firstComma), written) ||
        written != number)
        return false;
    // "date","time"
    const QByteArrayView texts = line.sliced(firstComma + 1, end - firstComma - 1);
    if (texts.size() < 5 || texts.front() != '"' || texts.back() != '"')
        return false;
    const QByteArrayView inner = texts.sliced(1, texts.size() - 2);
    const qsizetype separator = inner.indexOf(QByteArrayView("\",\""));
    if (separator < 0)
        return false;
    const QByteArrayView date = inner.first(separator);
    const QByteArrayView time = inner.sliced(separator + 3);
    if (date.size() > maximumTextBytes || time.size() > maximumTextBytes)
        return false;
    row.date = text(date, m_date, m_dateText);
    row.time = text(time, m_time, m_timeText);
    return plausibleText(date, row.date) && plausibleText(time, row.time);
}

QString CsvRowReader::text(QByteArrayView bytes, QByteArrayView& previous, QString& previousText)
{
    if (bytes != previous || previousText.isNull()) {
        previous = bytes;
        previousText = decoded(bytes, m_codePage);
    }
    return previousText;
}

} // namespace output

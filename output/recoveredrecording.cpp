#include "recoveredrecording.h"

#include "csvexport.h"
#include "privatefiles.h"
#include "recoverylog.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace output {
namespace {

constexpr QByteArrayView lineEnd("\r\n");

struct Header
{
    lang::Edition edition;
    CodePage codePage;
    QByteArray bytes;
};

std::vector<Header> knownHeaders(CodePage preferred)
{
    const CodePage other =
        preferred == CodePage::windows1252 ? CodePage::windows1254 : CodePage::windows1252;
    std::vector<Header> headers;
    for (const CodePage codePage : {preferred, other}) {
        for (const lang::Edition edition : lang::allEditions)
            headers.push_back({edition, codePage, encoded(csvHeaderLine(edition), codePage)});
    }
    return headers;
}

bool parseWhole(QByteArrayView field, std::int64_t& number)
{
    const char* end = field.data() + field.size();
    const auto result = std::from_chars(field.data(), end, number);
    return result.ec == std::errc() && result.ptr == end && field.size() > 0;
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

bool parseValue(QByteArrayView field, double& value)
{
    const char* end = field.data() + field.size();
    const auto result = std::from_chars(field.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && field.size() > 0 &&
           std::isfinite(value);
}

// Reads one line without its CR LF as the sample numbered `number`:
//   number,"date","time",velocity,temperature,flow,area
// The four values hold no comma and no quote; the texts are taken between
// the quotes after the number and the quotes before the values. The texts
// are decoded once per change: a recording shares most of them with the
// sample before.
class SampleLineReader
{
public:
    explicit SampleLineReader(CodePage codePage) : m_codePage(codePage) {}

    bool read(QByteArrayView line, std::int64_t number, RecoveredSample& sample)
    {
        qsizetype end = line.size();
        for (int c = model::channelCount - 1; c >= 0; --c) {
            const qsizetype comma = line.lastIndexOf(',', end - 1);
            if (comma < 0 || !parseValue(line.sliced(comma + 1, end - comma - 1), sample.value[c]))
                return false;
            end = comma;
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
        sample.date = text(date, m_date, m_dateText);
        sample.time = text(time, m_time, m_timeText);
        return plausibleText(date, sample.date) && plausibleText(time, sample.time);
    }

private:
    QString text(QByteArrayView bytes, QByteArrayView& previous, QString& previousText)
    {
        if (bytes != previous || previousText.isNull()) {
            previous = bytes;
            previousText = decoded(bytes, m_codePage);
        }
        return previousText;
    }

    CodePage m_codePage;
    QByteArrayView m_date;
    QByteArrayView m_time;
    QString m_dateText;
    QString m_timeText;
};

} // namespace

RecoveredRecording parseRecoveryFile(QByteArrayView bytes, CodePage preferred)
{
    RecoveredRecording recording;
    const std::vector<Header> headers = knownHeaders(preferred);
    const qsizetype headerEnd = bytes.indexOf(lineEnd);
    if (headerEnd < 0) {
        recording.kind = RecoveredRecording::Kind::otherKind;
        for (const Header& header : headers) {
            const QByteArray whole = header.bytes + QByteArray(lineEnd.data(), lineEnd.size());
            if (QByteArrayView(whole).startsWith(bytes)) {
                recording.kind = RecoveredRecording::Kind::recording;
                recording.edition = header.edition;
                recording.codePage = header.codePage;
                break;
            }
        }
        return recording;
    }

    const QByteArrayView headerLine = bytes.first(headerEnd);
    const Header* found = nullptr;
    for (const Header& header : headers) {
        if (headerLine == header.bytes) {
            found = &header;
            break;
        }
    }
    if (!found) {
        recording.kind = RecoveredRecording::Kind::otherKind;
        return recording;
    }
    recording.kind = RecoveredRecording::Kind::recording;
    recording.edition = found->edition;
    recording.codePage = found->codePage;

    // About 60 bytes a line: room for them all, once.
    recording.samples.reserve(
        std::size_t(qMin<qsizetype>(bytes.size() / 48 + 1, model::SampleStore::capacity)));
    SampleLineReader reader(found->codePage);
    qsizetype at = headerEnd + lineEnd.size();
    recording.usedLength = at;
    RecoveredSample sample;
    while (at < bytes.size()) {
        const qsizetype end = bytes.indexOf(lineEnd, at);
        if (end < 0)
            break; // torn last line
        if (recording.samples.size() >= std::size_t(model::SampleStore::capacity) ||
            !reader.read(bytes.sliced(at, end - at), std::int64_t(recording.samples.size()) + 1,
                         sample)) {
            recording.linesLeftOut = true;
            // Lines as an editor shows them: ended by LF alone too, the last
            // one with no end at all.
            const QByteArrayView rest = bytes.sliced(at);
            recording.linesLeftOutCount = int(rest.count('\n') + (rest.endsWith('\n') ? 0 : 1));
            qCInfo(lcRecovery) << "line" << recording.samples.size() + 2
                               << "is not the next sample; it and the"
                               << recording.linesLeftOutCount - 1 << "lines after it are left out";
            break;
        }
        recording.samples.push_back(sample);
        at = end + lineEnd.size();
        recording.usedLength = at;
    }
    if (!recording.linesLeftOut && recording.usedLength < bytes.size())
        qCInfo(lcRecovery) << "a torn last line of" << bytes.size() - recording.usedLength
                           << "bytes is dropped";
    return recording;
}

RecoveredRecording readRecoveryFile(const QString& path, CodePage preferred)
{
    RecoveredRecording recording;
    QFile file;
    QString reason;
    bool otherNames = false;
    switch (privatefiles::openRegular(path, false, file, &reason, &otherNames)) {
    case privatefiles::OpenResult::missing:
        return recording;
    case privatefiles::OpenResult::notRegular:
        qCInfo(lcRecovery) << path << "is no regular file; it is left alone";
        recording.kind = RecoveredRecording::Kind::otherKind;
        return recording;
    case privatefiles::OpenResult::failed:
        recording.kind = RecoveredRecording::Kind::unreadable;
        recording.error = reason;
        return recording;
    case privatefiles::OpenResult::opened:
        break;
    }
    if (file.size() > maximumRecoveryFileBytes) {
        qCInfo(lcRecovery) << path << "holds" << file.size()
                           << "bytes, more than a recording can; it is left alone";
        recording.kind = RecoveredRecording::Kind::otherKind;
        return recording;
    }
    // Read to at most one byte more than a recording can hold: a file that
    // grows meanwhile is not followed.
    const QByteArray bytes = file.read(maximumRecoveryFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        recording.kind = RecoveredRecording::Kind::unreadable;
        recording.error = file.errorString();
        return recording;
    }
    if (bytes.size() > maximumRecoveryFileBytes) {
        recording.kind = RecoveredRecording::Kind::otherKind;
        return recording;
    }
    recording = parseRecoveryFile(bytes, preferred);
    recording.otherNames = otherNames;
    return recording;
}

} // namespace output

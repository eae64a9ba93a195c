#pragma once

#include "codepage.h"
#include "edition.h"
#include "samplestore.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace output {

// The rows of a comma-separated recording, written and read in one place:
// EXPORT writes them, the recovery file is made of them, and they are read
// back from it.
//
//   "No","Date","Time","Velocity","Temperature","Flow","Area"   (the edition's names)
//   1,"12/24/2010","10:30:15 AM",1.5,20.5,3.25,0.38
//
// Each line is encoded in the code page and closed by CR LF.

// The header line: the edition's seven column names, each quoted.
QString csvHeaderLine(lang::Edition edition);

// The line of one sample into line: the number, the quoted date and time
// texts as stored, and velocity, temperature, flow and area as
// model::numberText writes them with a period, whatever the user's locale.
void csvSampleLine(QString& line, const model::SampleRecord& sample);

// The edition and code page a header line was written in.
struct CsvHeader
{
    lang::Edition edition;
    CodePage codePage;
};

// The header a line holds (without its CR LF), looked for in every edition,
// in the preferred code page first.
std::optional<CsvHeader> csvHeaderOf(QByteArrayView line, CodePage preferred);

// Whether bytes are the beginning of a header line and its CR LF, as a crash
// while the header was written leaves them; the header they begin.
std::optional<CsvHeader> csvHeaderBegunBy(QByteArrayView bytes, CodePage preferred);

// One sample as a line holds it.
struct CsvRow
{
    std::array<double, model::channelCount> value{};
    QString date;
    QString time;
};

// The longest date or time text a row holds, in bytes (the user's short date
// and time with seconds are far shorter).
inline constexpr qsizetype maximumTextBytes = 64;

// The longest line a row can be, CR LF included.
inline constexpr qsizetype maximumRowBytes = 8 + 2 * (maximumTextBytes + 3) + 4 * 33 + 2;

// Reads the lines of one file in its code page, one after another. The texts
// are decoded once per change: a recording shares most of them with the line
// before.
class CsvRowReader
{
public:
    explicit CsvRowReader(CodePage codePage) : m_codePage(codePage) {}

    // Reads one line without its CR LF as the row numbered `number`. false
    // when the line is not that row: another number, a value that is no
    // finite number, or a date or time no user's format gives (a text a
    // spreadsheet would take for a formula among them).
    bool read(QByteArrayView line, std::int64_t number, CsvRow& row);

private:
    QString text(QByteArrayView bytes, QByteArrayView& previous, QString& previousText);

    CodePage m_codePage;
    QByteArrayView m_date;
    QByteArrayView m_time;
    QString m_dateText;
    QString m_timeText;
};

} // namespace output

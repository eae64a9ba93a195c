#include "csvexport.h"

#include "encodedlinefile.h"
#include "samplestore.h"
#include "savedialog.h"
#include "texts.h"

#include <charconv>
#include <cstdint>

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

// The text model::numberText(value, '.') gives, appended without a string of
// its own: a full store writes 200000 of them.
void appendRealNumber(QString& line, double value)
{
    if (value == 0.0) {
        line.append(QLatin1Char('0'));
        return;
    }
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    line.append(QLatin1String(buffer, result.ptr - buffer));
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
        appendRealNumber(line, value);
    }
}

void writeCsv(EncodedLineFile& file, const model::SampleStore& store, lang::Edition edition)
{
    file.writeLine(csvHeaderLine(edition));
    QString line;
    const int count = store.count();
    for (int k = 1; k <= count; ++k) {
        csvSampleLine(line, store.record(k));
        file.writeLine(line);
    }
}

OutputResult exportCsv(const model::SampleStore& store, SaveDialog& dialog,
                       const OutputFormat& format)
{
    dialog.setTitle(lang::text(lang::TXT_EXPORT_DIALOG_TITLE, format.edition));
    dialog.setFilter(lang::text(lang::TXT_EXPORT_FILTER, format.edition));
    dialog.setProposedName(lang::text(lang::TXT_EXPORT_PROPOSED_NAME, format.edition));
    const QString path = dialog.showSave();
    return writeChosenFile(path, format.codePage,
                           [&](EncodedLineFile& file) { writeCsv(file, store, format.edition); });
}

} // namespace output

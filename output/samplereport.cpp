/*
 * Builds the report in two steps: saveReport prepares the shared dialog and passes a writeReport
 * call to writeChosenFile together with the chosen path and the format's code page. writeReport
 * fills one ZoneLine per line and hands its text to the file.
 */
#include "samplereport.h"

#include "clock.h"
#include "encodedlinefile.h"
#include "numbertext.h"
#include "samplestore.h"
#include "savedialog.h"
#include "texts.h"
#include "zoneline.h"

namespace output {

QString valueText(double value, QChar decimalSeparator)
{
    return model::numberText(value, decimalSeparator);
}

void reportSampleLine(ZoneLine& line, const model::SampleRecord& sample, QChar decimalSeparator)
{
    // One ZoneLine is reused for every sample, so it must be cleared first, or each line would
    // carry the items of the lines before.
    line.clear();
    line.appendWholeNumber(sample.number);
    line.zoneAdvance();
    line.appendText(sample.date);
    line.zoneAdvance();
    line.appendText(sample.time);
    // Values follow the order of sample.value, each in its own zone.
    for (const double value : sample.value) {
        line.zoneAdvance();
        line.appendText(valueText(value, decimalSeparator));
    }
}

void writeReport(EncodedLineFile& file, const model::SampleStore& store, model::Clock& clock,
                 const OutputFormat& format)
{
    ZoneLine line;
    line.appendText(lang::text(lang::TXT_REPORT_TITLE, format.edition));
    line.zoneAdvance();
    line.appendText(clock.dateText());
    line.zoneAdvance();
    line.appendText(clock.timeText());
    file.writeLine(line.text());
    file.writeLine(lang::text(lang::TXT_REPORT_HEADER, format.edition));

    const int count = store.count();
    // Records are numbered from 1 to count; an empty store gives only the title and header lines.
    for (int k = 1; k <= count; ++k) {
        reportSampleLine(line, store.record(k), format.decimalSeparator);
        file.writeLine(line.text());
    }
}

OutputResult saveReport(const model::SampleStore& store, SaveDialog& dialog, model::Clock& clock,
                        const OutputFormat& format)
{
    dialog.setTitle(lang::text(lang::TXT_REPORT_DIALOG_TITLE, format.edition));
    dialog.setFilter(lang::text(lang::TXT_REPORT_FILTER, format.edition));
    dialog.setProposedName(lang::text(lang::TXT_REPORT_PROPOSED_NAME, format.edition));
    // An empty path from a cancelled dialog is passed on unchanged.
    const QString path = dialog.showSave();
    // The lambda holds references to store, clock and format, so it may only run within this call.
    return writeChosenFile(path, format.codePage,
                           [&](EncodedLineFile& file) { writeReport(file, store, clock, format); });
}

} // namespace output

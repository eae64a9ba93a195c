#pragma once

#include "chosenfile.h"
#include "outputformat.h"

#include <QChar>
#include <QString>

namespace model {
class Clock;
class SampleStore;
struct SampleRecord;
} // namespace model

namespace output {

class EncodedLineFile;
class SaveDialog;
class ZoneLine;

// A channel value as the report writes it: rounded to 15 significant digits,
// the user's decimal separator, no trailing zeros, "0" before a leading
// separator ("0.5", "-0.5", "0", "1.5", "27.36").
QString valueText(double value, QChar decimalSeparator);

// The report line of one sample into line: the number as a whole-number
// item, the stored date and time texts unchanged, then velocity, temperature,
// flow and area as value texts, each item after a zone advance.
void reportSampleLine(ZoneLine& line, const model::SampleRecord& sample, QChar decimalSeparator);

// The whole report: the title line with the clock's date, then its time (read
// now, in that order), the header line, then one line per sample. The sample
// count is read once, after the header line.
void writeReport(EncodedLineFile& file, const model::SampleStore& store, model::Clock& clock,
                 const OutputFormat& format);

// Saves the samples as the report in the file the user names; the clock is
// read once the file is chosen. Called by the save-as button after it has
// found samples in the store and released the mouse. Sets the dialog's title,
// filter and proposed name.
OutputResult saveReport(const model::SampleStore& store, SaveDialog& dialog, model::Clock& clock,
                        const OutputFormat& format);

} // namespace output

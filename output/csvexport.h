#pragma once

#include "chosenfile.h"
#include "edition.h"
#include "outputformat.h"

#include <QString>

namespace model {
class SampleStore;
struct SampleRecord;
} // namespace model

namespace output {

class EncodedLineFile;
class SaveDialog;

// The export's header line: the edition's seven column names, each quoted.
QString csvHeaderLine(lang::Edition edition);

// The export line of one sample into line: the number, the quoted date and
// time texts as stored, and velocity, temperature, flow and area with 15
// significant digits and always a period, whatever the user's locale.
void csvSampleLine(QString& line, const model::SampleRecord& sample);

// The whole export: the header line, then one line per sample. The sample
// count is read once, after the header line.
void writeCsv(EncodedLineFile& file, const model::SampleStore& store, lang::Edition edition);

// Exports the samples to the comma-separated file the user names. Called by
// the export button after it has released the mouse and found samples in the
// store. Sets the dialog's title, filter and proposed name.
OutputResult exportCsv(const model::SampleStore& store, SaveDialog& dialog,
                       const OutputFormat& format);

} // namespace output

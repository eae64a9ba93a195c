#pragma once

#include "chosenfile.h"
#include "edition.h"
#include "outputformat.h"

#include <QString>

namespace model {
class SampleStore;
} // namespace model

namespace output {

class EncodedLineFile;
class SaveDialog;

// The whole export: the header line, then one line per sample, as
// csvrecord.h writes them. The sample count is read once, after the header.
void writeCsv(EncodedLineFile& file, const model::SampleStore& store, lang::Edition edition);

// Exports the samples to the comma-separated file the user names. Called by
// the export button after it has released the mouse and found samples in the
// store. Sets the dialog's title, filter and proposed name.
OutputResult exportCsv(const model::SampleStore& store, SaveDialog& dialog,
                       const OutputFormat& format);

} // namespace output

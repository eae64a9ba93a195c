/*
 * Writes the samples as the export file. exportCsv sets up the Save dialog in the edition's words,
 * then passes writeChosenFile a callback that writes the header and each sample through writeCsv.
 */
#include "csvexport.h"

#include "csvrecord.h"
#include "encodedlinefile.h"
#include "samplestore.h"
#include "savedialog.h"
#include "texts.h"

namespace output {

void writeCsv(EncodedLineFile& file, const model::SampleStore& store, lang::Edition edition)
{
    file.writeLine(csvHeaderLine(edition));
    // One QString is reused for every sample; csvSampleLine empties it before each line.
    QString line;
    const int count = store.count();
    // Records are numbered from 1 to count inclusive.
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

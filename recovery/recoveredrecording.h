#pragma once

#include "codepage.h"
#include "csvrecord.h"
#include "edition.h"
#include "samplestore.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <vector>

namespace output {

// One sample read back from a recovery file, as the store held it.
using RecoveredSample = CsvRow;

// What a recovery file holds. A recovery file is what RecoveryFileWriter
// writes: the export's header line of an edition in a code page, then export
// lines numbered 1, 2, 3 ..., each closed by CR LF.
struct RecoveredRecording
{
    enum class Kind {
        missing,    // no file
        unreadable, // a file that could not be read; error says why
        otherKind,  // a file that is not a recovery file
        recording,  // a recovery file, perhaps with no sample
    };

    Kind kind = Kind::missing;
    QString error;
    // The header's edition and code page.
    lang::Edition edition = lang::Edition::English;
    CodePage codePage = CodePage::windows1252;
    // Every whole sample line, in order, at most the store's capacity.
    std::vector<RecoveredSample> samples;
    // The bytes of the header and of the samples' lines, CR LF included.
    qint64 usedLength = 0;
    // Whole lines after the samples that are not the next sample (a line
    // changed by hand, a date or time no user's format gives, more lines than
    // the store holds), with every whole line after them. Bytes after the last
    // CR LF are a line torn by a crash in the middle of a write; they are
    // neither a sample nor a line left out.
    bool linesLeftOut = false;
    int linesLeftOutCount = 0;
    // The number of the first line left out, as an editor counts lines (the
    // header is line 1); 0 when none is.
    int firstLineLeftOut = 0;
    // The file has other names too (hard links): it may be a file of the
    // user's elsewhere, which is read but never written.
    bool otherNames = false;
};

// The largest recovery file: the store's capacity of the longest lines a
// sample can have, after a header. A larger file is not read.
inline constexpr qint64 maximumRecoveryFileBytes =
    1024 + qint64(model::SampleStore::capacity) * maximumRowBytes;

// Reads the bytes of a file that may be a recovery file. The header is
// looked for in every edition, in the code page preferred first. A file with
// no whole line is an empty recording when its bytes begin a header (a crash
// while the header was written), else a file of another kind.
RecoveredRecording parseRecoveryFile(QByteArrayView bytes, CodePage preferred);

// Reads the file at path as parseRecoveryFile does. Only a regular file of
// the user's is read, never through a link, and never more than
// maximumRecoveryFileBytes: a link, a FIFO, a device, a folder, another
// user's file or a larger file is of another kind.
RecoveredRecording readRecoveryFile(const QString& path, CodePage preferred);

} // namespace output

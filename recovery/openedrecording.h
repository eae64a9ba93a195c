#pragma once

#include "codepage.h"
#include "csvrecord.h"
#include "edition.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <vector>

class QFile;

namespace model {
class SampleStore;
} // namespace model

namespace output {

// A recording opened to be looked at again: a file EXPORT wrote in any
// edition, a recovery file, or a recording kept aside beside it. They are one
// format, read by parseRecoveryFile; here every way a file can fail to be one
// is told apart, for the user.
struct OpenedRecording
{
    enum class Problem {
        none, // the header and every line a sample, each closed by CR LF
        // The file itself; no sample is read.
        vanished,   // nothing at the path, or removed while it was read
        link,       // never followed
        fifo,       // never read: a read could wait for ever
        device,     // never read
        folder,     // a folder
        otherUser,  // another user's regular file: only the user's own are read
        notAFile,   // a socket or the like
        unreadable, // the system refused; systemReason says why
        tooLarge,   // more bytes than any recording of capacity samples has
        changed,    // grew, shrank, was written or replaced while it was read
        noHeader,   // the first line is no edition's header in either code page
        // A line: line numbers it; the samples before it are read.
        badLine,     // not the next sample (wrong number, value, date, time or line end)
        lineTooLong, // longer than maximumRowBytes: no row is
        invalidByte, // holds a byte the code page leaves unassigned
        lineCut,     // the last line has no end: a recording cut off as it was written
        tooManyRows, // a line after the store's capacity of samples
    };

    Problem problem = Problem::none;
    // The line the problem is in, as an editor counts lines (the header is
    // line 1): 1 for noHeader, 0 for the other problems of the file as a
    // whole.
    int line = 0;
    QString systemReason;
    // The header's edition and code page (meaningful from badLine on, and
    // with none).
    lang::Edition edition = lang::Edition::English;
    CodePage codePage = CodePage::windows1252;
    // The samples before the problem's line, all of them with none: values,
    // and the date and time texts as the file holds them.
    std::vector<CsvRow> samples;
};

// What the bytes of a file hold, read by parseRecoveryFile. The header is
// looked for in every edition, in the preferred code page first, then in the
// other: a file from a computer with the other code page opens all the same.
// An English or German header reads the same in both code pages, so their
// texts are taken in the preferred one. A byte the code page found leaves
// unassigned is never replaced by a stand-in: its line is invalidByte (the
// row reader takes no such text as a date or time, nor as a number).
OpenedRecording openedRecordingOf(QByteArrayView bytes, CodePage preferred);

// How the bytes of the open file are read, at most limit of them:
// QFile::read when none is given. A test's stands in to change the file while
// it is read.
using FileRead = std::function<QByteArray(QFile& file, qint64 limit)>;

// Reads the file at path and gives what openedRecordingOf gives for its
// bytes. Only a regular file of the user's is read, never through a link,
// never more than maximumRecoveryFileBytes; the file is looked at before and
// after it is read (size, time of its last change, which file the path
// names), and any difference is changed.
OpenedRecording openRecording(const QString& path, CodePage preferred, const FileRead& read = {});

// The message that tells the user the problem, in the edition; the path shown
// with the system's separators. Empty for none. A problem in a line after
// samples says how many can be shown.
QString openingProblemText(const OpenedRecording& opened, const QString& path,
                           lang::Edition edition);

// Puts the samples into the store after those it holds, as restoreSample
// keeps them, while it has room; the number put in.
int restoreSamples(model::SampleStore& store, const std::vector<CsvRow>& samples);

} // namespace output

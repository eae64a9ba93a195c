#pragma once

#include "codepage.h"
#include "edition.h"

#include <QString>

#include <functional>

namespace output {

class EncodedLineFile;

// How writing a report or an export ended. The caller tells the user about a
// failure (failureText).
struct OutputResult
{
    enum Status {
        written,   // the file holds every line
        cancelled, // the dialog gave no file name; nothing was created or changed
        failed,    // nothing usable was written; an existing file was left as it was
    };
    Status status = cancelled;
    QString path;          // the file chosen; empty when cancelled
    QString reason;        // failed: the system's reason
    bool notAFile = false; // failed: the path names a pipe or socket, never opened
};

// The common end of the report and the export, after the Save dialog has
// closed with path. An empty path writes nothing. Otherwise the file is
// created or replaced with the lines that writeLines writes, in the code page.
OutputResult writeChosenFile(const QString& path, CodePage codePage,
                             const std::function<void(EncodedLineFile&)>& writeLines);

// The message for a file that could not be written: it names the file and
// the system's reason, in the edition's words.
QString failureText(const OutputResult& result, lang::Edition edition);

} // namespace output

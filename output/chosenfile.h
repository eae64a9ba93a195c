#pragma once

#include "outputformat.h"

#include <QString>

#include <functional>

class MessageSink;

namespace output {

class EncodedLineFile;

enum class OutputResult {
    written,   // the file holds every line
    cancelled, // the dialog gave no file name; nothing was created or changed
    failed,    // the user was told why; an existing file was left as it was
};

// The common end of the report and the export, after the Save dialog has
// closed with path. An empty path writes nothing. Otherwise the file is
// created or replaced with the lines that writeLines writes (in the format's
// code page), and a file that cannot be written is reported through messages,
// naming the file and the system's reason. In every case reception is handed
// back last, through resyncReception.
OutputResult writeChosenFile(const QString& path, const OutputFormat& format, MessageSink& messages,
                             const std::function<void()>& resyncReception,
                             const std::function<void(EncodedLineFile&)>& writeLines);

} // namespace output

/*
 * Writes a user-chosen file through EncodedLineFile after refusing pipes and sockets, running
 * writeLines between open and commit. It reports the outcome as an OutputResult, which failureText
 * turns into a message for the edition's language.
 */
#include "chosenfile.h"

#include "encodedlinefile.h"
#include "texts.h"

#include <QDir>

#include <filesystem>

namespace output {

OutputResult writeChosenFile(const QString& path, CodePage codePage,
                             const std::function<void(EncodedLineFile&)>& writeLines)
{
    OutputResult result;
    result.path = path;
    // An empty path returns at once, nothing written, with status left as default-constructed.
    if (path.isEmpty())
        return result;
    // Opening a pipe for writing waits for a reader, without end: the window
    // would hang with it. Devices (a printer port, /dev/null) are written.
    std::error_code error;
    // The error_code overload does not throw; a path that does not exist yet gives a type other
    // than fifo or socket and goes on to be written.
    const auto type = std::filesystem::status(path.toStdU16String(), error).type();
    if (type == std::filesystem::file_type::fifo || type == std::filesystem::file_type::socket) {
        result.status = OutputResult::failed;
        result.notAFile = true;
        return result;
    }
    EncodedLineFile file(codePage);
    if (file.open(path)) {
        writeLines(file);
        // commit alone decides success; writeLines returns nothing, so a failure while writing
        // only shows through commit.
        if (file.commit()) {
            result.status = OutputResult::written;
            return result;
        }
    }
    result.status = OutputResult::failed;
    // The reason comes from the file whether open or commit failed.
    result.reason = file.errorString();
    return result;
}

QString failureText(const OutputResult& result, lang::Edition edition)
{
    const QString shown = QDir::toNativeSeparators(result.path);
    // A non-file message takes only the path; a write failure takes the path and the reason.
    if (result.notAFile)
        return lang::text(lang::TXT_FILE_NOT_A_FILE, edition).arg(shown);
    return lang::text(lang::TXT_FILE_WRITE_ERROR, edition).arg(shown, result.reason);
}

} // namespace output

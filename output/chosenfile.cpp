#include "chosenfile.h"

#include "encodedlinefile.h"
#include "messagesink.h"
#include "texts.h"

namespace output {
namespace {

OutputResult writeFile(const QString& path, const OutputFormat& format, MessageSink& messages,
                       const std::function<void(EncodedLineFile&)>& writeLines)
{
    EncodedLineFile file(format.codePage);
    if (file.open(path)) {
        writeLines(file);
        if (file.commit())
            return OutputResult::written;
    }
    messages.showMessage(
        lang::text(lang::TXT_MSG_TITLE, format.edition),
        lang::text(lang::TXT_FILE_WRITE_ERROR, format.edition).arg(path, file.errorString()));
    return OutputResult::failed;
}

} // namespace

OutputResult writeChosenFile(const QString& path, const OutputFormat& format, MessageSink& messages,
                             const std::function<void()>& resyncReception,
                             const std::function<void(EncodedLineFile&)>& writeLines)
{
    const OutputResult result =
        path.isEmpty() ? OutputResult::cancelled : writeFile(path, format, messages, writeLines);
    resyncReception();
    return result;
}

} // namespace output

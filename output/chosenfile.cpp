#include "chosenfile.h"

#include "encodedlinefile.h"
#include "texts.h"

namespace output {

OutputResult writeChosenFile(const QString& path, CodePage codePage,
                             const std::function<void(EncodedLineFile&)>& writeLines)
{
    OutputResult result;
    result.path = path;
    if (path.isEmpty())
        return result;
    EncodedLineFile file(codePage);
    if (file.open(path)) {
        writeLines(file);
        if (file.commit()) {
            result.status = OutputResult::written;
            return result;
        }
    }
    result.status = OutputResult::failed;
    result.reason = file.errorString();
    return result;
}

QString failureText(const OutputResult& result, lang::Edition edition)
{
    return lang::text(lang::TXT_FILE_WRITE_ERROR, edition).arg(result.path, result.reason);
}

} // namespace output

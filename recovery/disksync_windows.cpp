#include "disksync.h"

#include "winfile.h"

#include <QFileDevice>

namespace output {

bool SystemDiskSync::syncData(QFileDevice& file, QString* reason)
{
    if (!file.flush()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    return winfile::flush(file, reason);
}

// The recovery file's renames are written through (MoveFileEx): its folder
// needs nothing more.
bool SystemDiskSync::syncFolder(const QString& folder, QString* reason)
{
    Q_UNUSED(folder);
    Q_UNUSED(reason);
    return true;
}

} // namespace output

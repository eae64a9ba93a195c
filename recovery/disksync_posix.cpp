/*
 * Implements SystemDiskSync with POSIX calls. syncData flushes QFile's buffer and then fdatasyncs
 * the descriptor. syncFolder opens the folder read-only and fsyncs it. A failure returns false
 * with lang::systemReason's text when reason is given.
 */
#include "disksync.h"

#include "systemreason.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace output {

bool SystemDiskSync::syncData(QFileDevice& file, QString* reason)
{
    if (!file.flush()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    if (::fdatasync(file.handle()) != 0) {
        if (reason)
            *reason = lang::systemReason(errno);
        return false;
    }
    return true;
}

bool SystemDiskSync::syncFolder(const QString& folder, QString* reason)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // Taken before close, so the reported error is the open's or fsync's.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (reason)
            *reason = lang::systemReason(error);
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace output

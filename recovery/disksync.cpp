/*
 * Implements SystemDiskSync for each platform, chosen at compile time. syncData flushes Qt's
 * buffer first and then has the system write the file's data to disk. syncFolder fsyncs a folder
 * descriptor on Unix and does nothing elsewhere. A failure returns false and, when reason is
 * given, fills it.
 */
#include "disksync.h"

#include <QFile>

#ifdef Q_OS_WIN
#include "winfile.h"
#endif
#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace output {

#ifdef Q_OS_UNIX
namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace
#endif

bool SystemDiskSync::syncData(QFileDevice& file, QString* reason)
{
    // Bytes still held in Qt's buffer must reach the descriptor first, or fdatasync would not
    // cover them.
    if (!file.flush()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
#ifdef Q_OS_UNIX
    if (::fdatasync(file.handle()) != 0) {
        if (reason)
            *reason = systemReason(errno);
        return false;
    }
#elif defined(Q_OS_WIN)
    if (!winfile::flush(file, reason))
        return false;
#endif
    return true;
}

bool SystemDiskSync::syncFolder(const QString& folder, QString* reason)
{
#ifdef Q_OS_UNIX
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // Saved before close, which may change errno.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (reason)
            *reason = systemReason(error);
        return false;
    }
    ::close(fd);
#else
    Q_UNUSED(folder);
    Q_UNUSED(reason);
#endif
    return true;
}

} // namespace output

#include "privatefiles.h"

#ifdef Q_OS_WIN
#include "winfile.h"
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace output::privatefiles {

#ifdef Q_OS_UNIX
namespace {

constexpr mode_t userOnlyFile = 0600;
constexpr mode_t userOnlyFolder = 0700;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

FileId idOf(const struct stat& status)
{
    return {quint64(status.st_dev), quint64(status.st_ino), true};
}

// Hands the descriptor to file, which closes it from then on.
bool adopt(int fd, QIODevice::OpenMode mode, QFile& file, QString* reason)
{
    if (file.open(fd, mode | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        return true;
    *reason = file.errorString();
    ::close(fd);
    return false;
}

} // namespace

OpenResult openRegular(const QString& path, bool forWriting, QFile& file, QString* reason)
{
    // O_NONBLOCK: opening a FIFO or a device returns at once; O_NOFOLLOW: a
    // link fails. The descriptor itself then tells what was opened.
    const int flags = (forWriting ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(native(path).constData(), flags);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return OpenResult::missing;
        if (error == ELOOP || error == ENXIO || error == EISDIR || error == ENODEV ||
            error == ENOTDIR) {
            return OpenResult::notRegular;
        }
        *reason = systemReason(error);
        return OpenResult::failed;
    }
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return OpenResult::notRegular;
    }
    // Reads and writes of a regular file wait for the disk as usual.
    const int fileFlags = ::fcntl(fd, F_GETFL);
    if (fileFlags < 0 || ::fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK) != 0 ||
        (forWriting && (status.st_mode & 07777) != userOnlyFile &&
         ::fchmod(fd, userOnlyFile) != 0)) {
        *reason = systemReason(errno);
        ::close(fd);
        return OpenResult::failed;
    }
    return adopt(fd, forWriting ? QIODevice::ReadWrite : QIODevice::ReadOnly, file, reason)
               ? OpenResult::opened
               : OpenResult::failed;
}

bool createNew(const QString& path, QFile& file, QString* reason)
{
    const int fd = ::open(native(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, userOnlyFile);
    if (fd < 0) {
        *reason = systemReason(errno);
        return false;
    }
    // The umask may have taken bits the user needs.
    if (::fchmod(fd, userOnlyFile) != 0) {
        *reason = systemReason(errno);
        ::close(fd);
        ::unlink(native(path).constData());
        return false;
    }
    return adopt(fd, QIODevice::WriteOnly, file, reason);
}

bool renameNew(const QString& from, const QString& to, bool* taken, QString* reason)
{
    *taken = false;
    // A hard link is made only where nothing is, a dangling link included;
    // then the old name goes. Where the file system has no hard links, the
    // name is checked first and the file renamed.
    if (::link(native(from).constData(), native(to).constData()) == 0) {
        ::unlink(native(from).constData());
        return true;
    }
    int error = errno;
    if (error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK ||
        error == EXDEV) {
        struct stat status
        {
        };
        if (::lstat(native(to).constData(), &status) == 0) {
            error = EEXIST;
        } else if (std::rename(native(from).constData(), native(to).constData()) == 0) {
            return true;
        } else {
            error = errno;
        }
    }
    *taken = error == EEXIST;
    *reason = systemReason(error);
    return false;
}

bool removeEntry(const QString& path)
{
    struct stat status
    {
    };
    if (::lstat(native(path).constData(), &status) != 0)
        return errno == ENOENT;
    if (S_ISDIR(status.st_mode))
        return false;
    return ::unlink(native(path).constData()) == 0 || errno == ENOENT;
}

FileId idOfPath(const QString& path)
{
    struct stat status
    {
    };
    return ::lstat(native(path).constData(), &status) == 0 ? idOf(status) : FileId();
}

FileId idOfOpen(const QFile& file)
{
    struct stat status
    {
    };
    return file.isOpen() && ::fstat(file.handle(), &status) == 0 ? idOf(status) : FileId();
}

bool nothingOrRegular(const QString& path)
{
    struct stat status
    {
    };
    if (::lstat(native(path).constData(), &status) != 0)
        return errno == ENOENT;
    return S_ISREG(status.st_mode);
}

bool makeFolder(const QString& path)
{
    const QString absolute = QDir(path).absolutePath();
    if (QFileInfo(absolute).isDir())
        return true;
    if (!QDir().mkpath(QFileInfo(absolute).absolutePath()))
        return false;
    if (::mkdir(native(absolute).constData(), userOnlyFolder) != 0)
        return errno == EEXIST && QFileInfo(absolute).isDir();
    // The umask may have taken bits the user needs.
    return ::chmod(native(absolute).constData(), userOnlyFolder) == 0;
}

#else

// Other systems: Qt's own calls, which follow links, except on Windows where
// the Win32 calls of winfile open and identify the files without following
// reparse points.

OpenResult openRegular(const QString& path, bool forWriting, QFile& file, QString* reason)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return OpenResult::missing;
    if (info.isSymLink() || !info.isFile())
        return OpenResult::notRegular;
#ifdef Q_OS_WIN
    if (forWriting)
        return winfile::openExisting(file, path, reason) ? OpenResult::opened : OpenResult::failed;
#endif
    file.setFileName(path);
    if (!file.open((forWriting ? QIODevice::ReadWrite : QIODevice::ReadOnly) |
                   QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        *reason = file.errorString();
        return OpenResult::failed;
    }
    return OpenResult::opened;
}

bool createNew(const QString& path, QFile& file, QString* reason)
{
#ifdef Q_OS_WIN
    return winfile::createNew(file, path, reason);
#endif
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

bool renameNew(const QString& from, const QString& to, bool* taken, QString* reason)
{
    *taken = QFileInfo(to).exists() || QFileInfo(to).isSymLink();
    QFile file(from);
    if (!*taken && file.rename(to))
        return true;
    *reason = file.errorString();
    return false;
}

bool removeEntry(const QString& path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

#ifdef Q_OS_WIN
// The index alone: Wine reports no volume for a file renamed while open.
FileId idOfPath(const QString& path)
{
    const quint64 index = winfile::indexOfPath(path);
    return {0, index, index != 0};
}

FileId idOfOpen(const QFile& file)
{
    const quint64 index = winfile::indexOfOpen(file);
    return {0, index, index != 0};
}
#else
FileId idOfPath(const QString&)
{
    return {};
}

FileId idOfOpen(const QFile&)
{
    return {};
}
#endif

bool nothingOrRegular(const QString& path)
{
    const QFileInfo info(path);
    return !info.isSymLink() && (!info.exists() || info.isFile());
}

bool makeFolder(const QString& path)
{
    return QDir().mkpath(path);
}

#endif

} // namespace output::privatefiles

#include "privatefiles.h"

#include "systemreason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace output::privatefiles {
namespace {

constexpr mode_t userOnlyFile = 0600;
constexpr mode_t userOnlyFolder = 0700;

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

OpenResult openRegular(const QString& path, bool forWriting, QFile& file, QString* reason,
                       bool* otherNames)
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
        *reason = lang::systemReason(error);
        return OpenResult::failed;
    }
    struct stat status
    {
    };
    // A file someone else put there, or one with a name elsewhere too, is
    // never written: the user's file elsewhere would change with it.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
        (forWriting && status.st_nlink != 1)) {
        ::close(fd);
        return OpenResult::notRegular;
    }
    if (otherNames)
        *otherNames = status.st_nlink > 1;
    // Reads and writes of a regular file wait for the disk as usual.
    const int fileFlags = ::fcntl(fd, F_GETFL);
    if (fileFlags < 0 || ::fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK) != 0 ||
        (forWriting && (status.st_mode & 07777) != userOnlyFile &&
         ::fchmod(fd, userOnlyFile) != 0)) {
        *reason = lang::systemReason(errno);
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
        *reason = lang::systemReason(errno);
        return false;
    }
    // The umask may have taken bits the user needs.
    if (::fchmod(fd, userOnlyFile) != 0) {
        *reason = lang::systemReason(errno);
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
    *reason = lang::systemReason(error);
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

namespace {

EntryState entryOf(const struct stat& status)
{
    EntryState entry;
    const mode_t type = status.st_mode & S_IFMT;
    entry.kind = type == S_IFREG                      ? EntryKind::regular
                 : type == S_IFLNK                    ? EntryKind::link
                 : type == S_IFIFO                    ? EntryKind::fifo
                 : type == S_IFCHR || type == S_IFBLK ? EntryKind::device
                 : type == S_IFDIR                    ? EntryKind::folder
                                                      : EntryKind::other;
    entry.usersOwn = status.st_uid == ::geteuid();
    entry.id = idOf(status);
    entry.size = qint64(status.st_size);
    entry.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return entry;
}

} // namespace

EntryState entryAt(const QString& path)
{
    struct stat status
    {
    };
    return ::lstat(native(path).constData(), &status) == 0 ? entryOf(status) : EntryState();
}

EntryState entryOfOpen(const QFile& file)
{
    struct stat status
    {
    };
    return file.isOpen() && ::fstat(file.handle(), &status) == 0 ? entryOf(status) : EntryState();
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

namespace {

// Makes the missing folders of path, each the user's alone (0700), so that
// no one else can put anything on the way to the data folder.
bool makeParents(const QString& path)
{
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent == path || !makeParents(parent))
        return false;
    if (::mkdir(native(path).constData(), userOnlyFolder) != 0)
        return errno == EEXIST;
    // The umask may have taken bits the user needs.
    return ::chmod(native(path).constData(), userOnlyFolder) == 0;
}

} // namespace

FolderResult makeFolder(const QString& path)
{
    const QString absolute = QDir(path).absolutePath();
    const QByteArray name = native(absolute);
    if (!makeParents(QFileInfo(absolute).absolutePath()))
        return FolderResult::failed;
    if (::mkdir(name.constData(), userOnlyFolder) != 0 && errno != EEXIST)
        return FolderResult::failed;
    // The folder itself, never through a link, looked at and changed as opened.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        struct stat status
        {
        };
        if (::lstat(name.constData(), &status) == 0 && S_ISLNK(status.st_mode))
            return FolderResult::link;
        return FolderResult::failed;
    }
    struct stat status
    {
    };
    FolderResult result = FolderResult::ready;
    if (::fstat(fd, &status) != 0 || !S_ISDIR(status.st_mode))
        result = FolderResult::failed;
    else if (status.st_uid != ::geteuid())
        result = FolderResult::foreign;
    // Others could put links and pipes in it, or take files out: the user's
    // alone from now on (also what the umask took from a folder made here).
    // On a read-only file system no one can.
    else if ((status.st_mode & 07777) != userOnlyFolder && ::fchmod(fd, userOnlyFolder) != 0 &&
             errno != EROFS && (status.st_mode & 0022) != 0)
        result = FolderResult::failed;
    ::close(fd);
    return result;
}

bool replaceFile(const QString& from, const QString& to, QString* reason)
{
    if (std::rename(native(from).constData(), native(to).constData()) == 0)
        return true;
    *reason = lang::systemReason(errno);
    return false;
}

Qt::CaseSensitivity nameCase()
{
    return Qt::CaseSensitive;
}

} // namespace output::privatefiles

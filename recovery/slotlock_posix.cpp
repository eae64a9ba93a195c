#include "slotlock.h"

#include "recoverylog.h"
#include "systemreason.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace output {

namespace {

constexpr mode_t userOnlyFile = 0600;

// What a lock file says: a process number, a program and a computer, a line
// each (Qt's locks add lines after them).
struct LockText
{
    qint64 process = 0;
    QString computer;
    bool valid = false;
};

LockText parseLock(const QByteArray& bytes)
{
    LockText text;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 4)
        return text;
    bool number = false;
    text.process = lines[0].toLongLong(&number);
    text.computer = QString::fromUtf8(lines[2]);
    text.valid = number && text.process > 0;
    return text;
}

bool sameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool writeWhole(int fd, const QByteArray& bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += qsizetype(written);
    }
    return true;
}

// Reads at most limit bytes from the start of fd.
QByteArray readAtMost(int fd, qint64 limit)
{
    QByteArray bytes(qsizetype(limit), Qt::Uninitialized);
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + at, size_t(bytes.size() - at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        at += qsizetype(got);
    }
    bytes.truncate(at);
    return bytes;
}

// Makes fd a held lock holding this program's lines; 0 or the error.
int fill(int fd)
{
    const QByteArray lines = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                             QCoreApplication::applicationName().toUtf8() + '\n' +
                             QSysInfo::machineHostName().toUtf8() + '\n';
    // The umask may have taken bits the user needs. Held before anything is
    // in it; a file system without locks leaves it unheld: its process
    // number then tells.
    if (::fchmod(fd, userOnlyFile) != 0)
        return errno;
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (!writeWhole(fd, lines))
        return errno != 0 ? errno : EIO;
    ::fdatasync(fd);
    return 0;
}

int openNew(const QByteArray& path)
{
    return ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  userOnlyFile);
}

// Makes the lock file at path, failing when anything is there; 0 or the
// error. It is written and held under a name of this process's own first,
// then linked to path, so that no other copy finds it empty or unheld.
int create(const QByteArray& path, int* made)
{
    const QByteArray own = path + '.' + QByteArray::number(QCoreApplication::applicationPid());
    // Left by an earlier run that had this process number.
    ::unlink(own.constData());
    int fd = openNew(own);
    if (fd < 0)
        return errno;
    int error = fill(fd);
    if (error == 0 && ::link(own.constData(), path.constData()) != 0)
        error = errno;
    ::unlink(own.constData());
    if (error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK) {
        // No hard links on this file system: made at path itself.
        ::close(fd);
        fd = openNew(path);
        if (fd < 0)
            return errno;
        error = fill(fd);
        if (error != 0)
            ::unlink(path.constData());
    }
    if (error != 0) {
        ::close(fd);
        return error;
    }
    *made = fd;
    return 0;
}

} // namespace

SlotLock::SlotLock(const QString& path) : m_path(path) {}

SlotLock::~SlotLock()
{
    unlock();
}

bool SlotLock::isLocked() const
{
    return m_fd >= 0;
}

SlotLock::State SlotLock::tryLock()
{
    if (m_fd >= 0)
        return State::held;
    const QByteArray path = QFile::encodeName(m_path);
    // Another copy may make or remove the lock between two looks: a few
    // looks, then the slot counts as held.
    for (int look = 0; look < 5; ++look) {
        struct stat found
        {
        };
        if (::lstat(path.constData(), &found) != 0) {
            int error = errno;
            if (error == ENOENT)
                error = create(path, &m_fd);
            if (error == 0)
                return State::held;
            if (error == EEXIST)
                continue;
            qCInfo(lcRecovery) << "no lock can be made at" << m_path << ":"
                               << lang::systemReason(error);
            return State::refused;
        }
        if (!S_ISREG(found.st_mode) || found.st_uid != ::geteuid()) {
            qCInfo(lcRecovery) << m_path << "is no lock file of this user's; it is left alone";
            return State::notALock;
        }
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT || errno == ELOOP || errno == ENXIO)
                continue; // changed since the look
            qCInfo(lcRecovery) << "the lock" << m_path
                               << "cannot be read:" << lang::systemReason(errno);
            return State::notALock;
        }
        struct stat opened
        {
        };
        if (::fstat(fd, &opened) != 0 || !sameFile(found, opened)) {
            ::close(fd);
            continue;
        }
        // A lock is a few short lines: anything longer names no program.
        const LockText text = opened.st_size <= maximumBytes
                                  ? parseLock(readAtMost(fd, maximumBytes + 1))
                                  : LockText();
        if (text.valid && !text.computer.isEmpty() &&
            text.computer != QSysInfo::machineHostName()) {
            ::close(fd);
            m_computer = text.computer;
            return State::heldElsewhere;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            // Held by a running program; or, where the file system has no
            // locks, named by one that runs.
            if (error == EWOULDBLOCK || error == EINTR ||
                (text.valid && text.process != QCoreApplication::applicationPid() &&
                 (::kill(pid_t(text.process), 0) == 0 || errno == EPERM))) {
                ::close(fd);
                return State::heldHere;
            }
        }
        // No running program holds it, whatever it says (nothing, when a power
        // cut came before it reached the disk): its program is gone.
        qCInfo(lcRecovery) << "the lock" << m_path << "of" << qint64(opened.st_size) << "bytes"
                           << (text.valid ? "names a program that is gone" : "names no program")
                           << "; it is removed";
        struct stat now
        {
        };
        if (::lstat(path.constData(), &now) == 0 && sameFile(now, opened))
            ::unlink(path.constData());
        ::close(fd);
    }
    qCInfo(lcRecovery) << "the lock" << m_path << "changed at every look; its slot is passed over";
    return State::heldHere;
}

void SlotLock::unlock()
{
    if (m_fd < 0)
        return;
    const QByteArray path = QFile::encodeName(m_path);
    struct stat mine
    {
    };
    struct stat there
    {
    };
    // Only the file this object made: whatever took its name stays.
    if (::fstat(m_fd, &mine) == 0 && ::lstat(path.constData(), &there) == 0 &&
        sameFile(mine, there))
        ::unlink(path.constData());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace output

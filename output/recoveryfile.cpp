#include "recoveryfile.h"

#include "disksync.h"
#include "recoverylog.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace output {
namespace {

// Puts from in the place of to, replacing it in one step where the system can.
bool replaceFile(const QString& from, const QString& to)
{
#ifdef Q_OS_UNIX
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#else
    QFile::remove(to);
    return QFile::rename(from, to);
#endif
}

QString temporaryPath(const QString& path)
{
    return path + QStringLiteral(".new");
}

} // namespace

RecoveryFile::RecoveryFile(DiskSync& disk) : m_disk(disk) {}

RecoveryFile::~RecoveryFile()
{
    // Without a clock: a pending sync is due now whatever the time.
    if (isProtecting() && m_schedule.pending())
        sync(m_schedule.dueAt());
    m_file.close();
}

bool RecoveryFile::create(const QString& path, const QByteArray& bytes, int samples, qint64 now)
{
    close(now);
    m_path = path;
    m_error.clear();
    m_schedule = SyncSchedule();
    m_written = 0;
    m_length = 0;
    const QString temporary = temporaryPath(path);
    m_file.setFileName(temporary);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        fail(m_file.errorString());
        return false;
    }
    QString reason;
    if (!writeOut(bytes, samples) || !m_disk.syncData(m_file, &reason)) {
        if (m_error.isEmpty())
            fail(reason);
        QFile::remove(temporary);
        return false;
    }
    if (!replaceFile(temporary, path)) {
        fail(QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(temporary);
        return false;
    }
    m_schedule.synced(now);
    if (!m_disk.syncFolder(QFileInfo(path).absolutePath(), &reason)) {
        fail(reason);
        return false;
    }
    return true;
}

bool RecoveryFile::carryOn(const QString& path, qint64 length, int samples, qint64 now)
{
    close(now);
    m_path = path;
    m_error.clear();
    m_schedule = SyncSchedule();
    // Set first: a failure cuts the file back to m_length.
    m_length = length;
    m_written = samples;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered) ||
        !m_file.resize(length) || !m_file.seek(length)) {
        fail(m_file.errorString());
        return false;
    }
    // The cut tail, if any, is made durable at once.
    m_schedule.written(now);
    sync(now);
    return isProtecting();
}

bool RecoveryFile::append(const QByteArray& bytes, int samples, qint64 now, bool syncNow)
{
    if (!isProtecting())
        return false;
    if (!writeOut(bytes, samples))
        return false;
    if (m_schedule.written(now) || syncNow)
        sync(now);
    return isProtecting();
}

bool RecoveryFile::writeOut(const QByteArray& bytes, int samples)
{
    // A short write carries no reason; the retry of the rest then fails with one.
    for (qsizetype at = 0; at < bytes.size();) {
        const qint64 written = m_file.write(bytes.constData() + at, bytes.size() - at);
        if (written <= 0) {
            fail(m_file.errorString());
            return false;
        }
        at += qsizetype(written);
    }
    m_length += bytes.size();
    m_written = samples;
    return true;
}

void RecoveryFile::syncIfDue(qint64 now)
{
    if (isProtecting() && m_schedule.isDue(now))
        sync(now);
}

void RecoveryFile::sync(qint64 now)
{
    QString reason;
    if (!stillInPlace(&reason) || !m_disk.syncData(m_file, &reason)) {
        fail(reason);
        return;
    }
    m_schedule.synced(now);
}

bool RecoveryFile::stillInPlace(QString* reason) const
{
#ifdef Q_OS_UNIX
    // A folder removed or a file deleted under the open file takes every
    // later line with it, though each write succeeds.
    struct stat open
    {
    };
    struct stat named
    {
    };
    if (::fstat(m_file.handle(), &open) != 0 ||
        ::stat(QFile::encodeName(m_path).constData(), &named) != 0 || open.st_ino != named.st_ino ||
        open.st_dev != named.st_dev) {
        *reason = QString::fromLocal8Bit(std::strerror(ENOENT));
        return false;
    }
#else
    Q_UNUSED(reason);
#endif
    return true;
}

void RecoveryFile::close(qint64 now)
{
    if (!m_file.isOpen())
        return;
    if (isProtecting() && m_schedule.pending())
        sync(now);
    m_file.close();
}

bool RecoveryFile::remove(qint64 now)
{
    close(now);
    if (m_path.isEmpty())
        return true;
    QFile::remove(temporaryPath(m_path));
    const bool removed = !QFile::exists(m_path) || QFile::remove(m_path);
    m_path.clear();
    return removed;
}

void RecoveryFile::fail(const QString& reason)
{
    if (!m_error.isEmpty())
        return;
    m_error = reason.isEmpty() ? QStringLiteral("?") : reason;
    qCInfo(lcRecovery) << "the recording is no longer kept in" << m_path << "after" << m_written
                       << "samples:" << m_error;
    if (m_file.isOpen()) {
        // Whatever part of a line reached the file is cut off, so the file
        // ends with its last whole line; best effort on a failing disk.
        m_file.resize(m_length);
        m_file.close();
    }
}

} // namespace output

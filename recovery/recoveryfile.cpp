#include "recoveryfile.h"

#include "disksync.h"
#include "privatefiles.h"
#include "recoverylog.h"
#include "systemreason.h"
#include "writewhole.h"

#include <QFileInfo>

#include <cerrno>

namespace output {
namespace {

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
    m_id = {};
    const QString temporary = temporaryPath(path);
    QString reason;
    // Whatever is at the temporary name (a file a crash left, a link) goes
    // itself; the new file is made there afresh.
    privatefiles::removeEntry(temporary);
    if (!privatefiles::createNew(temporary, m_file, &reason)) {
        fail(reason);
        return false;
    }
    if (!writeOut(bytes, samples) || !m_disk.syncData(m_file, &reason)) {
        if (m_error.isEmpty())
            fail(reason);
        privatefiles::removeEntry(temporary);
        return false;
    }
    if (!privatefiles::replaceFile(temporary, path, &reason)) {
        fail(reason);
        privatefiles::removeEntry(temporary);
        return false;
    }
    m_id = privatefiles::idOfOpen(m_file);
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
    m_id = {};
    // Set first: a failure cuts the file back to m_length.
    m_length = length;
    m_written = samples;
    QString reason;
    switch (privatefiles::openRegular(path, true, m_file, &reason)) {
    case privatefiles::OpenResult::opened:
        break;
    case privatefiles::OpenResult::missing:
        fail(lang::systemReason(ENOENT));
        return false;
    case privatefiles::OpenResult::notRegular:
        fail(lang::systemReason(EINVAL));
        return false;
    case privatefiles::OpenResult::failed:
        fail(reason);
        return false;
    }
    m_id = privatefiles::idOfOpen(m_file);
    if (!m_file.resize(length) || !m_file.seek(length)) {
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
    if (!writeWhole(m_file, bytes)) {
        fail(m_file.errorString());
        return false;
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
    // A folder removed, a file deleted or replaced under the open file takes
    // every later line with it, though each write succeeds.
    if (m_id.valid && !(privatefiles::idOfPath(m_path) == m_id)) {
        *reason = lang::systemReason(ENOENT);
        return false;
    }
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
    // Only the file this run wrote: whatever else took its name stays.
    bool removed = true;
    if (!m_id.valid || privatefiles::idOfPath(m_path) == m_id)
        removed = privatefiles::removeEntry(m_path);
    else
        qCInfo(lcRecovery) << "another file took the place of" << m_path << "; it stays";
    m_path.clear();
    m_id = {};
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

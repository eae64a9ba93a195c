#include "slotlock.h"

#include "recoverylog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

namespace output {

// Windows: Qt's lock, which holds the file open so that no other
// program removes it; it is read only when it is a regular file short
// enough to be a lock.

SlotLock::SlotLock(const QString& path) : m_path(path) {}

SlotLock::~SlotLock()
{
    unlock();
}

bool SlotLock::isLocked() const
{
    return m_lock && m_lock->isLocked();
}

SlotLock::State SlotLock::tryLock()
{
    if (isLocked())
        return State::held;
    const QFileInfo info(m_path);
    if (info.isSymLink() || (info.exists() && (!info.isFile() || info.size() > maximumBytes))) {
        qCInfo(lcRecovery) << m_path << "is no lock file; it is left alone";
        return State::notALock;
    }
    m_lock = std::make_unique<QLockFile>(m_path);
    // A lock is stale only when its program is gone, however long it ran.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return State::held;
    if (m_lock->error() != QLockFile::LockFailedError) {
        m_lock.reset();
        return State::refused;
    }
    qint64 process = 0;
    QString computer;
    QString program;
    const bool named = m_lock->getLockInfo(&process, &computer, &program);
    if (named && !computer.isEmpty() && computer != QSysInfo::machineHostName()) {
        m_lock.reset();
        m_computer = computer;
        return State::heldElsewhere;
    }
    // A lock that names no program, or this very process number (numbers
    // come round again; under Wine at once), was left by a program that is
    // gone; it cannot be removed while a running program holds it open.
    if ((!named || process == QCoreApplication::applicationPid()) &&
        m_lock->removeStaleLockFile() && m_lock->tryLock(0)) {
        qCInfo(lcRecovery) << "the lock" << m_path << "was left by a program that is gone";
        return State::held;
    }
    m_lock.reset();
    return State::heldHere;
}

void SlotLock::unlock()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

} // namespace output

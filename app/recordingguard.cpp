#include "recordingguard.h"

#include "privatefiles.h"
#include "recoverylog.h"
#include "recoverystart.h"
#include "samplestore.h"
#include "texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

RecordingGuard::RecordingGuard(model::SampleStore& store, const QString& folder,
                               const output::OutputFormat& format, YesNoQuestion& questions,
                               MessageSink& messages, output::DiskSync& disk, QObject* parent)
    : QObject(parent), m_store(store), m_folder(folder), m_format(format), m_questions(questions),
      m_messages(messages), m_writer(store, format, disk)
{
    connect(&m_writer, &output::RecoveryFileWriter::protectionLost, this, &RecordingGuard::lose);
    connect(&m_writer, &output::RecoveryFileWriter::fellBehind, this, &RecordingGuard::fellBehind);
}

RecordingGuard::~RecordingGuard()
{
    finish();
}

void RecordingGuard::finish()
{
    if (m_settled || m_finished)
        return;
    m_finished = true;
    if (m_store.count() == 0)
        m_writer.remove();
    else
        m_writer.close();
}

void RecordingGuard::flush()
{
    m_writer.flush();
}

QString RecordingGuard::whyNotInPlace(const QLockFile& lock) const
{
    switch (lock.error()) {
    case QLockFile::NoError:
        return QString();
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host;
        QString application;
        if (!lock.getLockInfo(&pid, &host, &application) || host.isEmpty() ||
            host == QSysInfo::machineHostName())
            return QString(); // a copy running here
        // The name comes from the file: shown short and as plain text.
        return lang::text(lang::TXT_RECOVERY_LOCKED_ELSEWHERE, m_format.edition).arg(host.left(64));
    }
    case QLockFile::PermissionError:
    case QLockFile::UnknownError:
        return lang::text(lang::TXT_RECOVERY_READ_ONLY, m_format.edition)
            .arg(QDir::toNativeSeparators(m_folder));
    }
    return QString();
}

bool RecordingGuard::namesThisProcess(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    return lock.error() == QLockFile::LockFailedError &&
           lock.getLockInfo(&pid, &host, &application) &&
           pid == QCoreApplication::applicationPid() &&
           (host.isEmpty() || host == QSysInfo::machineHostName());
}

bool RecordingGuard::isRecoveryPath(const QString& path) const
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity names = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity names = Qt::CaseSensitive;
#endif
    const QString folder = QFileInfo(m_folder).canonicalFilePath();
    if (folder.isEmpty())
        return false;
    // The path as given, and, when it names an existing file through links,
    // the file it reaches.
    QStringList candidates{QFileInfo(path).absoluteFilePath()};
    const QString reached = QFileInfo(path).canonicalFilePath();
    if (!reached.isEmpty())
        candidates << reached;
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (QFileInfo(info.absolutePath()).canonicalFilePath().compare(folder, names) != 0)
            continue;
        for (int slot = 1; slot <= slotCount; ++slot) {
            const QString name = QFileInfo(slotPath(m_folder, slot)).fileName();
            for (const QString& reserved :
                 {name, name + QStringLiteral(".new"), name + QStringLiteral(".lock")}) {
                if (info.fileName().compare(reserved, names) == 0)
                    return true;
            }
        }
    }
    return false;
}

QString RecordingGuard::slotPath(const QString& folder, int slot)
{
    const QString name =
        slot == 1 ? QStringLiteral("recovery.csv") : QStringLiteral("recovery-%1.csv").arg(slot);
    return QDir(folder).filePath(name);
}

void RecordingGuard::startUp()
{
    const QString noFile = lang::text(lang::TXT_RECOVERY_NO_FILE, m_format.edition)
                               .arg(QDir::toNativeSeparators(m_folder));
    if (!output::privatefiles::makeFolder(m_folder)) {
        lose(noFile);
        return;
    }
    RecoveryStart start(m_store, m_questions, m_messages, m_format,
                        [this] { return m_terminating; });
    std::unique_ptr<QLockFile> chosenLock;
    QString chosenPath;
    RecoveryStart::Plan chosen;
    bool recovered = false;
    // Every free slot is looked at, so that a recording left in any of them
    // is offered, until one is recovered. The recording goes into the slot it
    // was recovered from, else into the first free slot that may be written.
    for (int slot = 1; slot <= slotCount && !(recovered && chosenLock); ++slot) {
        const QString path = slotPath(m_folder, slot);
        const QString lockPath = path + QStringLiteral(".lock");
        // A lock file is read to see whether it is stale: a FIFO or a link
        // there is not.
        if (!output::privatefiles::nothingOrRegular(lockPath)) {
            qCInfo(lcRecovery) << "slot" << path << "is not free: its lock is no regular file";
            continue;
        }
        auto lock = std::make_unique<QLockFile>(lockPath);
        // A lock is stale only when its program is gone, however long it ran.
        lock->setStaleLockTime(0);
        bool locked = lock->tryLock(0);
        if (!locked && namesThisProcess(*lock)) {
            // Left by an earlier run that had this very process number
            // (numbers come round again; under Wine at once): its program
            // is gone, though a program of that number and name runs.
            qCInfo(lcRecovery) << "slot" << path << "has a lock left with this process's number";
            locked = lock->removeStaleLockFile() && lock->tryLock(0);
        }
        if (!locked) {
            // Another running copy's file, a lock from another computer, or a
            // folder that refuses the lock. A recording in either of the last
            // two is offered all the same; its file stays.
            const QString notInPlace = whyNotInPlace(*lock);
            qCInfo(lcRecovery) << "slot" << path << "is not free:" << int(lock->error())
                               << notInPlace;
            if (!recovered && !notInPlace.isEmpty()) {
                recovered = start.run(path, notInPlace).recovered;
                if (m_terminating)
                    return;
            }
            continue;
        }
        RecoveryStart::Plan plan;
        if (recovered)
            plan.next =
                QFile::exists(path) ? RecoveryStart::Next::skip : RecoveryStart::Next::create;
        else
            plan = start.run(path);
        if (m_terminating)
            return;
        recovered = recovered || plan.recovered;
        if (plan.next == RecoveryStart::Next::skip)
            continue;
        if (!chosenLock || plan.recovered) {
            chosenLock = std::move(lock);
            chosenPath = path;
            chosen = plan;
        }
    }
    if (!chosenLock) {
        lose(noFile);
        return;
    }
    m_lock = std::move(chosenLock);
    if (chosen.next == RecoveryStart::Next::carryOn)
        m_writer.carryOn(chosenPath, chosen.length, chosen.samples);
    else
        m_writer.create(chosenPath);
}

void RecordingGuard::sampleAppended()
{
    m_writer.catchUp();
}

void RecordingGuard::settle()
{
    if (m_terminating || m_settled)
        return;
    m_settled = true;
    m_writer.remove();
    m_lock.reset();
}

void RecordingGuard::terminate()
{
    m_terminating = true;
    m_writer.close();
    m_lock.reset();
}

void RecordingGuard::lose(const QString& reason)
{
    if (!m_unprotected.isEmpty())
        return;
    m_unprotected = reason;
    emit protectionLost(reason);
}

#include "recordingguard.h"

#include "messagesink.h"
#include "privatefiles.h"
#include "recoverylog.h"
#include "recoverystart.h"
#include "samplestore.h"
#include "slotlock.h"
#include "texts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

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

QString RecordingGuard::folderRefused() const
{
    const QString shown = QDir::toNativeSeparators(m_folder);
    switch (output::privatefiles::makeFolder(m_folder)) {
    case output::privatefiles::FolderResult::ready:
        return QString();
    case output::privatefiles::FolderResult::failed:
        break;
    case output::privatefiles::FolderResult::link:
        qCInfo(lcRecovery) << "the folder" << m_folder << "is a link; it is not followed";
        return lang::text(lang::TXT_RECOVERY_FOLDER_LINK, m_format.edition).arg(shown);
    case output::privatefiles::FolderResult::foreign:
        qCInfo(lcRecovery) << "the folder" << m_folder << "belongs to another user";
        return lang::text(lang::TXT_RECOVERY_FOLDER_FOREIGN, m_format.edition).arg(shown);
    }
    return lang::text(lang::TXT_RECOVERY_NO_FILE, m_format.edition).arg(shown);
}

bool RecordingGuard::isRecoveryPath(const QString& path) const
{
    const Qt::CaseSensitivity names = output::privatefiles::nameCase();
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

namespace {

// Whether anything, even a dangling link, is at path.
bool entryAt(const QString& path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

// One slot as start-up finds it.
struct Slot
{
    QString path;
    std::unique_ptr<output::SlotLock> lock; // held while it is asked about or taken
    QString notInPlace; // why a recording there is offered but not carried on in place
    QDateTime modified; // when its file was last written
    RecoveryStart::Plan plan;
    bool toOffer = false; // something is there that no running copy holds
};

std::unique_ptr<output::SlotLock> lockOf(const QString& path)
{
    auto lock = std::make_unique<output::SlotLock>(path + QStringLiteral(".lock"));
    if (lock->tryLock() != output::SlotLock::State::held)
        lock.reset();
    return lock;
}

} // namespace

void RecordingGuard::startUp()
{
    const QString noFile = lang::text(lang::TXT_RECOVERY_NO_FILE, m_format.edition)
                               .arg(QDir::toNativeSeparators(m_folder));
    const QString refused = folderRefused();
    if (!refused.isEmpty()) {
        lose(refused);
        return;
    }
    const auto text = [this](lang::TextId id) { return lang::text(id, m_format.edition); };
    // Every slot that holds something is looked at first. A lock is held only
    // while its slot is asked about, or once it is taken, so that copies
    // starting at once each find a slot, and none offers what another asks about.
    std::vector<Slot> places(slotCount);
    for (int slot = 1; slot <= slotCount; ++slot) {
        Slot& found = places[std::size_t(slot - 1)];
        found.path = slotPath(m_folder, slot);
        if (!entryAt(found.path))
            continue;
        output::SlotLock lock(found.path + QStringLiteral(".lock"));
        switch (lock.tryLock()) {
        case output::SlotLock::State::held:
            break;
        case output::SlotLock::State::heldHere:
            // Another running copy's file: not touched, not offered.
            qCInfo(lcRecovery) << "slot" << found.path << "is held by a running copy";
            found.plan.next = RecoveryStart::Next::skip;
            continue;
        case output::SlotLock::State::heldElsewhere:
            // The name comes from the file: shown short and as plain text.
            found.notInPlace =
                text(lang::TXT_RECOVERY_LOCKED_ELSEWHERE).arg(lock.computer().left(64));
            break;
        case output::SlotLock::State::notALock:
            found.notInPlace =
                text(lang::TXT_RECOVERY_LOCK_NOT_READ).arg(QDir::toNativeSeparators(lock.path()));
            break;
        case output::SlotLock::State::refused:
            found.notInPlace =
                text(lang::TXT_RECOVERY_READ_ONLY).arg(QDir::toNativeSeparators(m_folder));
            break;
        }
        found.toOffer = true;
        const QFileInfo file(found.path);
        found.modified = file.isSymLink() ? QDateTime::fromSecsSinceEpoch(0) : file.lastModified();
    }

    // What previous runs left is offered the newest first, until one is
    // recovered; each after it is offered as a further recording, kept aside
    // as a file of its own and shown if the user wants. One left unanswered
    // stays for the next start, and the user is told that it does.
    std::vector<Slot*> newestFirst;
    for (Slot& slot : places) {
        if (slot.toOffer)
            newestFirst.push_back(&slot);
    }
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [](const Slot* a, const Slot* b) { return a->modified > b->modified; });
    RecoveryStart start(m_store, m_questions, m_messages, m_format,
                        [this] { return m_terminating; });
    Slot* chosen = nullptr;
    Slot* spare = nullptr; // a slot held that holds nothing to offer any more
    bool recovered = false;
    int waiting = 0;
    for (Slot* slot : newestFirst) {
        slot->plan.next = RecoveryStart::Next::skip;
        if (slot->notInPlace.isEmpty()) {
            slot->lock = lockOf(slot->path);
            // Taken by a copy that started meanwhile.
            if (!slot->lock)
                continue;
        }
        if (recovered) {
            slot->plan = start.run(slot->path, slot->notInPlace, RecoveryStart::Offer::further);
            if (m_terminating)
                return;
            slot->plan.next = RecoveryStart::Next::skip;
            slot->lock.reset();
            if (!slot->plan.toShow.isEmpty())
                m_toShow << slot->plan.toShow;
            if (slot->plan.unanswered) {
                qCInfo(lcRecovery) << "slot" << slot->path << "is offered at the next start";
                ++waiting;
            }
            continue;
        }
        slot->plan = start.run(slot->path, slot->notInPlace);
        if (m_terminating)
            return;
        recovered = slot->plan.recovered;
        if (!slot->lock || slot->plan.next == RecoveryStart::Next::skip)
            slot->lock.reset();
        else if (slot->plan.recovered)
            chosen = slot;
        else if (!spare)
            spare = slot;
        else
            slot->lock.reset();
    }
    if (waiting > 0)
        m_messages.showMessage(
            text(lang::TXT_MSG_TITLE),
            lang::countedText(lang::TXT_RECOVERY_MORE_WAITING, lang::TXT_RECOVERY_MORE_WAITING_ONE,
                              waiting, m_format.edition)
                .arg(QString::number(waiting), QDir::toNativeSeparators(m_folder)));
    if (!chosen)
        chosen = spare;
    // Else the recording goes into the first empty slot it can lock.
    for (Slot& slot : places) {
        if (chosen || slot.toOffer || slot.plan.next == RecoveryStart::Next::skip)
            continue;
        slot.lock = lockOf(slot.path);
        // Whatever a copy that died meanwhile left there is not replaced.
        if (slot.lock && !entryAt(slot.path))
            chosen = &slot;
        else
            slot.lock.reset();
    }
    if (!chosen) {
        lose(noFile);
        return;
    }
    m_lock = std::move(chosen->lock);
    if (chosen->plan.next == RecoveryStart::Next::carryOn)
        m_writer.carryOn(chosen->path, chosen->plan.length, chosen->plan.samples);
    else
        m_writer.create(chosen->path);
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

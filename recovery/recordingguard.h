#pragma once

#include "outputformat.h"
#include "recoveryfilewriter.h"
#include "samplekeeper.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class MessageSink;
class YesNoQuestion;

namespace output {
class DiskSync;
class SlotLock;
} // namespace output

namespace model {
class SampleStore;
}

// Keeps the recording safe for the whole run. At start it takes a recovery
// file of its own in the folder: the first of a few slots (recovery.csv,
// recovery-2.csv ...) that no other running copy of the program holds locked,
// offering back the recordings previous runs left in any slot, the newest
// first, until one is recovered (RecoveryStart); those after it are kept
// aside as files of their own, and shown in windows of their own when the
// user asks (recordingsToShow). A recording in a slot held by another computer's program, whose
// lock cannot be read, or in a folder that cannot be written, is offered too;
// Yes leaves its file as it is and carries the recording on in a slot of this
// program's. The folder must be the user's (not a link, not another user's)
// and is made the user's alone; otherwise the recording is kept in memory
// only. Then every stored sample is queued for the
// file before the panels see it, and written by a thread of its own, so that a slow disk never
// holds up the window. A normal end (settle) removes the file; a signal ending the program
// (terminate) writes what is queued, forces it to the disk and keeps it for the next start.
class RecordingGuard : public QObject, public model::SampleKeeper
{
    Q_OBJECT
public:
    static constexpr int slotCount = 4;

    // folder is where the recovery files live (the user's data folder).
    RecordingGuard(model::SampleStore& store, const QString& folder,
                   const output::OutputFormat& format, YesNoQuestion& questions,
                   MessageSink& messages, output::DiskSync& disk, QObject* parent = nullptr);
    // finish().
    ~RecordingGuard() override;

    // Called once at start, before any window: questions and messages appear
    // without a parent. The store must be empty; afterwards it holds the
    // recording the user chose to recover, if any.
    void startUp();

    // The hook: called by the recording right after each sample the store
    // appended, before the panels are told of it. Never waits for the disk.
    void sampleAppended() override;

    // The recording ended as the user wanted (saved, declined, or nothing to
    // ask about): the file is removed. Ignored after terminate().
    void settle();

    // A signal ends the program: the file is forced to the disk and stays;
    // nothing removes it and no question of the start is answered any more.
    // Its slot is free at once: at a session end Windows ends the process
    // without letting it return.
    void terminate();

    // The run ends otherwise; called before the port closes. Unless settled,
    // the file stays (every sample written and forced to the disk) when the
    // store holds samples, and is removed when it holds none.
    void finish();

    // Waits until every stored sample's line has reached the file.
    void flush();

    // Recordings found beside the one recovered, kept aside as files of
    // their own, that the user asked at start to see.
    QStringList recordingsToShow() const { return m_toShow; }

    bool isTerminating() const { return m_terminating; }
    // Why the recording is not protected, once it is not; empty while it is.
    QString unprotectedReason() const { return m_unprotected; }
    // The file being written; empty before startUp, after settle, and when none could be taken.
    QString recoveryPath() const { return m_writer.path(); }

    // Whether path is, or reaches, a recovery file of the folder (any slot's
    // file, its temporary file or its lock): a save there would take the
    // place of the file that keeps a recording.
    bool isRecoveryPath(const QString& path) const;

    // The file of a slot, 1 <= slot <= slotCount.
    static QString slotPath(const QString& folder, int slot);

signals:
    // Emitted once, when the recording stops being protected, with the reason.
    void protectionLost(const QString& reason);
    // Emitted once, when the disk first fell so far behind that lines had to
    // wait in memory; recording goes on and the file catches up later.
    void fellBehind();

private:
    void lose(const QString& reason);
    // Why no recovery file is kept in the folder; empty when it is the
    // program's own (made so if need be).
    QString folderRefused() const;

    model::SampleStore& m_store;
    const QString m_folder;
    const output::OutputFormat m_format;
    YesNoQuestion& m_questions;
    MessageSink& m_messages;
    output::RecoveryFileWriter m_writer;
    std::unique_ptr<output::SlotLock> m_lock;
    QString m_unprotected;
    QStringList m_toShow;
    bool m_terminating = false;
    bool m_settled = false;
    bool m_finished = false;
};

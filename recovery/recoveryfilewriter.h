#pragma once

#include "disksync.h"
#include "outputformat.h"
#include "recoveryfilethread.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace model {
class SampleStore;
}

namespace output {

// Keeps the recording on disk while it is made: the recovery file holds the
// export's header line and one export line per stored sample, in the export's
// code page, each line closed by CR LF, so that it opens as the CSV file EXPORT
// would have written. The lines are made on the caller's thread as each sample
// is stored and queued for a writer thread of their own (RecoveryFileThread),
// which hands them to the system at once and forces them to the disk by the
// SyncSchedule, and at once when the store is full; a slow disk costs the
// caller nothing. The queue is bounded: while it is full, new lines wait in
// the store itself and follow once the disk has caught up (fellBehind tells it
// once). The first failure (disk full, file removed, no permission) ends the
// protection for the rest of the run: it is told once, through protectionLost,
// and nothing else changes; recording goes on in memory.
//
// Lives on one thread (the window thread); only create(), carryOn(), flush(),
// close() and remove() wait for the writer thread.
class RecoveryFileWriter : public QObject
{
    Q_OBJECT
public:
    // Monotonic time in ms, read on the writer thread.
    using MonotonicClock = RecoveryFileThread::MonotonicClock;

    // A whole recording's lines: 50000 lines of up to about 160 bytes (most
    // are some 60).
    static constexpr qsizetype defaultQueueLimit = 8 * 1024 * 1024;

    // now defaults to the system's steady clock; queueLimit bounds the bytes
    // that wait for the disk.
    RecoveryFileWriter(const model::SampleStore& store, const OutputFormat& format, DiskSync& disk,
                       MonotonicClock now = {}, qsizetype queueLimit = defaultQueueLimit,
                       QObject* parent = nullptr);
    // Closes the file as close() does; it stays.
    ~RecoveryFileWriter() override;

    // Makes path a new recovery file holding every sample the store holds,
    // through a temporary file beside it that then takes its place, so that
    // an older file at path stays whole until the new one is complete.
    // Returns once the file is on the disk.
    bool create(const QString& path);

    // Carries on the recovery file at path whose first length bytes hold the
    // header and samples lines of this store's first samples; what follows
    // them (a torn line) is cut off, then the store's further samples follow.
    // The file must be in this writer's edition and code page.
    bool carryOn(const QString& path, qint64 length, int samples);

    // Queues the line of every sample the store holds and the file lacks.
    // Called right after each sample the store appended; never waits.
    void catchUp();

    // Asks the writer thread to force the written lines to the disk if the
    // schedule says they are due; it also does so by itself when they fall
    // due. Tests may call it instead of waiting.
    void syncIfDue();

    // Waits until every line of the store is in the file (handed to the
    // system) and everything asked before is done; a failure is then told.
    void flush();

    // flush(), then forces what was written to the disk and closes the
    // file, which stays.
    void close();

    // Closes the file and removes it. False when it could not be removed.
    bool remove();

    bool isProtecting() const { return m_open && m_error.isEmpty(); }
    // The reason protection ended; empty while it holds.
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }
    // Samples in the file, as of the last look at the writer thread.
    int samplesWritten() const { return m_written; }

signals:
    // Emitted once, at the first failure, with the system's reason.
    void protectionLost(const QString& reason);
    // Emitted once, when the disk first fell so far behind that the queue was
    // full; the lines then wait in the store until it has caught up.
    void fellBehind();

private:
    using Request = RecoveryFileThread::Request;

    // Adds the lines of samples from + 1 to to to m_bytes.
    void addLines(int from, int to);
    // Queues the lines the file lacks in pieces; waiting for room when wait,
    // else stopping at the first piece refused.
    void queueLines(bool wait);
    // Takes what the writer thread last said: a failure, the samples written.
    void take(const RecoveryFileThread::Status& status);
    // The writer thread has news: a failure, or room again.
    void news();

    const model::SampleStore& m_store;
    const OutputFormat m_format;
    QString m_path;
    QString m_error;
    bool m_open = false;
    bool m_waitingForRoom = false;
    bool m_behindTold = false;
    int m_queued = 0;  // samples whose lines are queued or in the file
    int m_written = 0; // samples in the file
    QString m_line;
    QByteArray m_bytes;
    RecoveryFileThread m_thread; // last: its news may come as soon as it exists
};

} // namespace output

#pragma once

#include "disksync.h"
#include "outputformat.h"
#include "syncschedule.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace model {
class SampleStore;
}

namespace output {

// Keeps the recording on disk while it is made: the recovery file holds the
// export's header line and one export line per stored sample, in the export's
// code page, each line closed by CR LF, so that it opens as the CSV file EXPORT
// would have written. Every line goes to the operating system as soon as its
// sample is stored (a killed program loses nothing); written lines are forced
// to the disk by the SyncSchedule, and when recording stops (store full,
// close()). The first failure (disk full, file removed, no permission) ends
// the protection for the rest of the run: it is told once, through
// protectionLost, and nothing else changes; recording goes on in memory.
class RecoveryFileWriter : public QObject
{
    Q_OBJECT
public:
    // Monotonic time in ms.
    using MonotonicClock = std::function<qint64()>;

    // now defaults to the system's steady clock.
    RecoveryFileWriter(const model::SampleStore& store, const OutputFormat& format, DiskSync& disk,
                       MonotonicClock now = {}, QObject* parent = nullptr);
    // Closes the file as close() does; it stays.
    ~RecoveryFileWriter() override;

    // Makes path a new recovery file holding every sample the store holds,
    // through a temporary file beside it that then takes its place, so that
    // an older file at path stays whole until the new one is complete.
    bool create(const QString& path);

    // Carries on the recovery file at path whose first length bytes hold the
    // header and samples lines of this store's first samples; what follows
    // them (a torn line) is cut off, then the store's further samples follow.
    // The file must be in this writer's edition and code page.
    bool carryOn(const QString& path, qint64 length, int samples);

    // Writes the line of every sample the store holds and the file does not.
    // Called right after each sample the store appended.
    void catchUp();

    // Forces the written lines to the disk if the schedule says they are due,
    // else keeps the timer for them. The timer calls it; tests may call it
    // directly instead of waiting.
    void syncIfDue();

    // Forces what was written to the disk and closes the file, which stays.
    void close();

    // Closes the file and removes it. False when it could not be removed.
    bool remove();

    bool isProtecting() const { return m_file.isOpen() && m_error.isEmpty(); }
    // The reason protection ended; empty while it holds.
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }
    int samplesWritten() const { return m_written; }

signals:
    // Emitted once, at the first failure, with the system's reason.
    void protectionLost(const QString& reason);

private:
    // Adds the line of every sample the file lacks to the bytes in hand and
    // hands them all to the system, in chunks.
    bool writeLines();
    // Hands the bytes in hand to the system; samples is then the count in the file.
    bool writeOut(int samples);
    void sync(qint64 now);
    bool stillInPlace(QString* reason) const;
    void fail(const QString& reason);

    const model::SampleStore& m_store;
    const OutputFormat m_format;
    DiskSync& m_disk;
    MonotonicClock m_now;
    SyncSchedule m_schedule;
    QTimer m_timer;
    QFile m_file;
    QString m_path;
    QString m_error;
    qint64 m_length = 0; // bytes of whole lines in the file
    int m_written = 0;   // samples in the file
    QString m_line;
    QByteArray m_bytes;
};

} // namespace output

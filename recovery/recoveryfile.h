#pragma once

#include "privatefiles.h"
#include "syncschedule.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace output {

class DiskSync;

// The recovery file on the disk, as the writer thread keeps it: whole lines
// are handed to the system as they come and forced to the disk by the
// SyncSchedule. Used by one thread at a time; times are monotonic ms given by
// the caller. The first failure (disk full, file removed, no permission) ends
// it: the file is cut back to its last whole line and closed, errorString()
// says why, and every later call does nothing. Files are opened and made as
// privatefiles does: never through a link, regular files only, the user's alone.
class RecoveryFile
{
public:
    explicit RecoveryFile(DiskSync& disk);
    // Closes the file as close() does; it stays.
    ~RecoveryFile();
    RecoveryFile(const RecoveryFile&) = delete;
    RecoveryFile& operator=(const RecoveryFile&) = delete;

    // Makes path a new recovery file holding bytes (the header line and the
    // lines of the first `samples` samples), through a temporary file beside
    // it that then takes its place, so that an older file at path stays whole
    // until the new one is complete. The new file is on the disk on return.
    bool create(const QString& path, const QByteArray& bytes, int samples, qint64 now);

    // Carries on the recovery file at path whose first length bytes hold the
    // header and the lines of `samples` samples; what follows them (a torn
    // line) is cut off, and the cut is forced to the disk.
    bool carryOn(const QString& path, qint64 length, int samples, qint64 now);

    // Hands whole lines to the system; the file then holds `samples` samples.
    // They are forced to the disk at once when syncNow or when the schedule
    // says so, else they are pending until dueAt().
    bool append(const QByteArray& bytes, int samples, qint64 now, bool syncNow);

    // Forces the written lines to the disk if the schedule says they are due.
    void syncIfDue(qint64 now);

    // Whether written lines wait to be forced out, and from when they may be.
    bool syncPending() const { return isProtecting() && m_schedule.pending(); }
    qint64 dueAt() const { return m_schedule.dueAt(); }

    // Forces what was written to the disk and closes the file, which stays.
    void close(qint64 now);

    // Closes the file and removes it, if the file at its path is still the
    // one this object wrote (another file that took its name stays). False
    // when it could not be removed.
    bool remove(qint64 now);

    bool isProtecting() const { return m_file.isOpen() && m_error.isEmpty(); }
    // The reason protection ended; empty while it holds.
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }
    int samplesWritten() const { return m_written; }

private:
    bool writeOut(const QByteArray& bytes, int samples);
    void sync(qint64 now);
    bool stillInPlace(QString* reason) const;
    void fail(const QString& reason);

    DiskSync& m_disk;
    SyncSchedule m_schedule;
    QFile m_file;
    QString m_path;
    QString m_error;
    qint64 m_length = 0;       // bytes of whole lines in the file
    int m_written = 0;         // samples in the file
    privatefiles::FileId m_id; // the file written, once it has its name
};

} // namespace output

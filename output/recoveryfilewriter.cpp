#include "recoveryfilewriter.h"

#include "codepage.h"
#include "csvexport.h"
#include "recoverylog.h"
#include "samplestore.h"

#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#ifdef Q_OS_WIN
#include "winfile.h"
#endif

namespace output {
namespace {

// Lines are handed to the system in pieces of about this size when many are
// written at once (a new file for a recording given back).
constexpr qsizetype chunkSize = 64 * 1024;

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Puts from in the place of to, replacing it in one step.
bool replaceFile(const QString& from, const QString& to, QString* reason)
{
#ifdef Q_OS_WIN
    return winfile::replace(from, to, reason);
#else
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
#endif
}

// Opens path as a new file of its own for writing.
bool openNewFile(QFile& file, const QString& path, QString* reason)
{
#ifdef Q_OS_WIN
    // A temporary file a killed run left behind is of no use.
    QFile::remove(path);
    return winfile::createNew(file, path, reason);
#else
    file.setFileName(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return true;
    *reason = file.errorString();
    return false;
#endif
}

// Opens the existing file at path for writing on.
bool openExistingFile(QFile& file, const QString& path, QString* reason)
{
#ifdef Q_OS_WIN
    return winfile::openExisting(file, path, reason);
#else
    file.setFileName(path);
    if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return true;
    *reason = file.errorString();
    return false;
#endif
}

QString temporaryPath(const QString& path)
{
    return path + QStringLiteral(".new");
}

} // namespace

RecoveryFileWriter::RecoveryFileWriter(const model::SampleStore& store, const OutputFormat& format,
                                       DiskSync& disk, MonotonicClock now, QObject* parent)
    : QObject(parent), m_store(store), m_format(format), m_disk(disk),
      m_now(now ? std::move(now) : MonotonicClock(steadyMs))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryFileWriter::syncIfDue);
    m_bytes.reserve(chunkSize + 1024);
}

RecoveryFileWriter::~RecoveryFileWriter()
{
    close();
}

bool RecoveryFileWriter::create(const QString& path)
{
    close();
    m_path = path;
    m_error.clear();
    m_schedule = SyncSchedule();
    m_written = 0;
    m_length = 0;
    const QString temporary = temporaryPath(path);
    QString reason;
    if (!openNewFile(m_file, temporary, &reason)) {
        fail(reason);
        return false;
    }
    m_bytes.resize(0);
    appendEncoded(m_bytes, csvHeaderLine(m_format.edition), m_format.codePage);
    m_bytes.append("\r\n", 2);
    if (!writeLines() || !m_disk.syncData(m_file, &reason)) {
        if (m_error.isEmpty())
            fail(reason);
        QFile::remove(temporary);
        return false;
    }
    if (!replaceFile(temporary, path, &reason)) {
        fail(reason);
        QFile::remove(temporary);
        return false;
    }
    const qint64 now = m_now();
    m_schedule.synced(now);
    if (!m_disk.syncFolder(QFileInfo(path).absolutePath(), &reason)) {
        fail(reason);
        return false;
    }
    return true;
}

bool RecoveryFileWriter::carryOn(const QString& path, qint64 length, int samples)
{
    close();
    m_path = path;
    m_error.clear();
    m_schedule = SyncSchedule();
    // Set first: a failure cuts the file back to m_length.
    m_length = length;
    m_written = samples;
    QString reason;
    if (!openExistingFile(m_file, path, &reason)) {
        fail(reason);
        return false;
    }
    if (!m_file.resize(length) || !m_file.seek(length)) {
        fail(m_file.errorString());
        return false;
    }
    m_bytes.resize(0);
    if (!writeLines())
        return false;
    // The cut tail, if any, is made durable with the first sync.
    sync(m_now());
    return isProtecting();
}

void RecoveryFileWriter::catchUp()
{
    if (!isProtecting() || m_written >= m_store.count())
        return;
    m_bytes.resize(0);
    if (!writeLines())
        return;
    const qint64 now = m_now();
    // A full store records nothing more: what it holds goes to the disk now.
    if (m_schedule.written(now) || m_store.isFull())
        sync(now);
    else if (!m_timer.isActive())
        m_timer.start(int(qMax<qint64>(0, m_schedule.dueAt() - now)));
}

bool RecoveryFileWriter::writeLines()
{
    const int count = m_store.count();
    int queued = m_written;
    for (int k = m_written + 1; k <= count; ++k) {
        csvSampleLine(m_line, m_store.record(k));
        appendEncoded(m_bytes, m_line, m_format.codePage);
        m_bytes.append("\r\n", 2);
        queued = k;
        if (m_bytes.size() >= chunkSize && !writeOut(queued))
            return false;
    }
    return writeOut(queued);
}

bool RecoveryFileWriter::writeOut(int samples)
{
    // A short write carries no reason; the retry of the rest then fails with one.
    for (qsizetype at = 0; at < m_bytes.size();) {
        const qint64 written = m_file.write(m_bytes.constData() + at, m_bytes.size() - at);
        if (written <= 0) {
            fail(m_file.errorString());
            return false;
        }
        at += qsizetype(written);
    }
    m_length += m_bytes.size();
    m_written = samples;
    m_bytes.resize(0);
    return true;
}

void RecoveryFileWriter::syncIfDue()
{
    if (!isProtecting())
        return;
    const qint64 now = m_now();
    if (m_schedule.isDue(now))
        sync(now);
    else if (m_schedule.pending() && !m_timer.isActive())
        m_timer.start(int(qMax<qint64>(0, m_schedule.dueAt() - now)));
}

void RecoveryFileWriter::sync(qint64 now)
{
    m_timer.stop();
    QString reason;
    if (!stillInPlace(&reason) || !m_disk.syncData(m_file, &reason)) {
        fail(reason);
        return;
    }
    m_schedule.synced(now);
}

bool RecoveryFileWriter::stillInPlace(QString* reason) const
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
    return true;
#elif defined(Q_OS_WIN)
    return winfile::stillAt(m_file, m_path, reason);
#else
    Q_UNUSED(reason);
    return true;
#endif
}

void RecoveryFileWriter::close()
{
    m_timer.stop();
    if (!m_file.isOpen())
        return;
    if (isProtecting() && m_schedule.pending())
        sync(m_now());
    m_file.close();
}

bool RecoveryFileWriter::remove()
{
    close();
    if (m_path.isEmpty())
        return true;
    QFile::remove(temporaryPath(m_path));
    const bool removed = !QFile::exists(m_path) || QFile::remove(m_path);
    m_path.clear();
    return removed;
}

void RecoveryFileWriter::fail(const QString& reason)
{
    if (!m_error.isEmpty())
        return;
    m_error = reason.isEmpty() ? QStringLiteral("?") : reason;
    qCInfo(lcRecovery) << "the recording is no longer kept in" << m_path << "after" << m_written
                       << "samples:" << m_error;
    m_timer.stop();
    if (m_file.isOpen()) {
        // Whatever part of a line reached the file is cut off, so the file
        // ends with its last whole line; best effort on a failing disk.
        m_file.resize(m_length);
        m_file.close();
    }
    emit protectionLost(m_error);
}

} // namespace output

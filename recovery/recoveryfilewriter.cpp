/*
 * Turns the store's samples into export lines on the owner's thread and feeds them to a
 * RecoveryFileThread. create() and carryOn() start a file, catchUp() posts new lines without
 * waiting, and flush(), close() and remove() wait through call(). m_queued tracks how far lines
 * were queued. A refused post leaves the rest in the store until news() reports room and catchUp()
 * resumes. take() copies each status back and reports the first failure.
 */
#include "recoveryfilewriter.h"

#include "codepage.h"
#include "csvrecord.h"
#include "samplestore.h"

#include <chrono>

namespace output {
namespace {

// Lines are queued in pieces of about this size when many are queued at once
// (a new file for a recording given back, lines that waited for room).
constexpr qsizetype chunkSize = 64 * 1024;

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

RecoveryFileWriter::RecoveryFileWriter(const model::SampleStore& store, const OutputFormat& format,
                                       DiskSync& disk, MonotonicClock now, qsizetype queueLimit,
                                       QObject* parent)
    : QObject(parent), m_store(store), m_format(format),
      m_thread(disk, now ? std::move(now) : MonotonicClock(steadyMs), queueLimit, [this] {
          // onNews runs on the writer thread; the queued invocation brings news() onto this
          // object's thread.
          QMetaObject::invokeMethod(
              this, [this] { news(); }, Qt::QueuedConnection);
      })
{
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
    m_waitingForRoom = false;
    m_bytes.resize(0);
    appendEncodedLine(m_bytes, csvHeaderLine(m_format.edition), m_format.codePage);
    // Records are numbered from 1, so addLines(0, count) adds samples 1 to count after the header.
    addLines(0, m_store.count());
    Request request;
    request.kind = Request::Kind::create;
    request.path = path;
    request.samples = m_store.count();
    request.bytes.swap(m_bytes);
    m_queued = request.samples;
    // m_open is set before the call so that take() can report a failure of the create itself.
    m_open = true;
    take(m_thread.call(std::move(request)));
    return isProtecting();
}

bool RecoveryFileWriter::carryOn(const QString& path, qint64 length, int samples)
{
    close();
    m_path = path;
    m_error.clear();
    m_waitingForRoom = false;
    Request request;
    request.kind = Request::Kind::carryOn;
    request.path = path;
    request.length = length;
    request.samples = samples;
    m_queued = samples;
    m_open = true;
    take(m_thread.call(std::move(request)));
    // The store may hold more samples than the file; flush() queues them and waits.
    if (isProtecting())
        flush();
    return isProtecting();
}

void RecoveryFileWriter::catchUp()
{
    if (!isProtecting() || m_waitingForRoom || m_queued >= m_store.count())
        return;
    queueLines(false);
    if (m_waitingForRoom && !m_behindTold) {
        m_behindTold = true;
        emit fellBehind();
    }
}

void RecoveryFileWriter::addLines(int from, int to)
{
    for (int k = from + 1; k <= to; ++k) {
        csvSampleLine(m_line, m_store.record(k));
        appendEncodedLine(m_bytes, m_line, m_format.codePage);
    }
}

void RecoveryFileWriter::queueLines(bool wait)
{
    const int count = m_store.count();
    while (m_queued < count && isProtecting()) {
        // One line at a time as samples come; pieces of about chunkSize for a backlog.
        m_bytes.resize(0);
        int to = m_queued;
        // At least one line always goes in, and more follow until the piece reaches chunkSize. A
        // single new sample is thus one small request, while a backlog of thousands goes out in
        // pieces of about 64 KiB.
        while (to < count && (to == m_queued || m_bytes.size() < chunkSize)) {
            addLines(to, to + 1);
            ++to;
        }
        Request request;
        request.kind = Request::Kind::append;
        request.samples = to;
        // A full store records nothing more: what it holds goes to the disk now.
        request.syncNow = to == count && m_store.isFull();
        request.bytes.swap(m_bytes);
        if (wait) {
            take(m_thread.call(std::move(request)));
        } else if (!m_thread.post(std::move(request))) {
            m_waitingForRoom = true;
            return;
        }
        m_queued = to;
    }
    m_waitingForRoom = false;
}

void RecoveryFileWriter::syncIfDue()
{
    if (!isProtecting())
        return;
    Request request;
    request.kind = Request::Kind::syncIfDue;
    m_thread.post(std::move(request));
}

void RecoveryFileWriter::flush()
{
    if (!isProtecting())
        return;
    queueLines(true);
    Request request;
    request.kind = Request::Kind::flush;
    take(m_thread.call(std::move(request)));
}

void RecoveryFileWriter::close()
{
    if (!m_open)
        return;
    flush();
    Request request;
    request.kind = Request::Kind::close;
    take(m_thread.call(std::move(request)));
    m_open = false;
}

bool RecoveryFileWriter::remove()
{
    // Lines not yet queued are not worth writing; those queued go first.
    m_open = false;
    // m_open is already cleared, so take() does not report a failed removal as lost protection;
    // the outcome comes back as the return value.
    m_waitingForRoom = false;
    if (m_path.isEmpty())
        return true;
    Request request;
    request.kind = Request::Kind::remove;
    const RecoveryFileThread::Status status = m_thread.call(std::move(request));
    take(status);
    m_path.clear();
    return status.removed;
}

void RecoveryFileWriter::take(const RecoveryFileThread::Status& status)
{
    m_written = status.samplesWritten;
    // m_written is taken on every call, but a failure is taken only once, and only while the file
    // is open.
    if (!m_open || !m_error.isEmpty() || status.error.isEmpty())
        return;
    m_error = status.error;
    emit protectionLost(m_error);
}

void RecoveryFileWriter::news()
{
    take(m_thread.status());
    // The flag is cleared first, since catchUp() returns at once while it is set.
    if (m_waitingForRoom) {
        m_waitingForRoom = false;
        catchUp();
    }
}

} // namespace output

/*
 * Runs the recovery file on a thread of its own. post() and call() push requests onto a shared
 * deque under m_mutex. run() swaps the whole deque out, carries it out with the lock released,
 * then publishes a Status, counts the requests done and wakes callers on m_done. m_posted and
 * m_carriedOut number requests in queue order, which lets call() wait for its own. While idle,
 * run() sleeps until pending lines fall due and forces them out itself.
 */
#include "recoveryfilethread.h"

#include <chrono>

namespace output {

RecoveryFileThread::RecoveryFileThread(DiskSync& disk, MonotonicClock now, qsizetype queueLimit,
                                       std::function<void()> onNews)
    : m_file(disk), m_now(std::move(now)), m_queueLimit(queueLimit), m_onNews(std::move(onNews)),
      m_thread([this] { run(); })
{
}

// The close request is queued behind everything else and m_stopping is set under the same lock.
// run() therefore carries out the whole queue, closing the file last, and returns only once it
// finds the queue empty.
RecoveryFileThread::~RecoveryFileThread()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        Request close;
        close.kind = Request::Kind::close;
        m_requests.push_back(std::move(close));
        ++m_posted;
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

bool RecoveryFileThread::post(Request request)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const qsizetype size = request.bytes.size();
        // Room is judged on bytes only. With an 8 MiB limit and 7 MiB queued, a 2 MiB request is
        // refused and m_refused is set so that run() reports room later. An empty queue takes a
        // request of any size, so one large piece is never shut out.
        if (m_queuedBytes > 0 && m_queuedBytes + size > m_queueLimit) {
            m_refused = true;
            return false;
        }
        m_queuedBytes += size;
        m_requests.push_back(std::move(request));
        ++m_posted;
    }
    m_wake.notify_one();
    return true;
}

RecoveryFileThread::Status RecoveryFileThread::call(Request request)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const qsizetype size = request.bytes.size();
    m_done.wait(lock, [&] { return m_queuedBytes == 0 || m_queuedBytes + size <= m_queueLimit; });
    m_queuedBytes += size;
    m_requests.push_back(std::move(request));
    // Tickets count every pushed request in order, as m_carriedOut does, so this request is done
    // once m_carriedOut reaches its ticket. The status returned may already include requests
    // carried out after it in the same batch.
    const std::uint64_t ticket = ++m_posted;
    m_wake.notify_one();
    m_done.wait(lock, [&] { return m_carriedOut >= ticket; });
    return m_status;
}

RecoveryFileThread::Status RecoveryFileThread::status() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
}

void RecoveryFileThread::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_requests.empty()) {
            if (m_stopping)
                return;
            // Written lines fall due while nothing else comes: wait for the
            // moment the schedule names, then look again, as a timer would.
            if (m_file.syncPending()) {
                const qint64 wait = m_file.dueAt() - m_now();
                if (wait > 0)
                    m_wake.wait_for(lock, std::chrono::milliseconds(wait));
            } else {
                m_wake.wait(lock);
            }
            // Still no request means the wait timed out or woke for nothing. The sync runs without
            // the lock so that posting never waits for the disk, and the empty batch below then
            // publishes its outcome.
            if (m_requests.empty()) {
                lock.unlock();
                m_file.syncIfDue(m_now());
                lock.lock();
                // A failure of that sync is told like any other.
            }
        }
        std::deque<Request> batch;
        batch.swap(m_requests);
        qsizetype bytes = 0;
        for (const Request& request : batch)
            bytes += request.bytes.size();
        lock.unlock();

        carryOut(batch);
        Status status;
        status.protecting = m_file.isProtecting();
        status.error = m_file.errorString();
        status.samplesWritten = m_file.samplesWritten();

        lock.lock();
        // Only carryOut's remove case writes removed, so it is kept from m_status rather than
        // rebuilt.
        status.removed = m_status.removed;
        m_status = status;
        m_queuedBytes -= bytes;
        m_carriedOut += batch.size();
        bool news = false;
        if (status.error.isEmpty()) {
            m_errorToldOf = false;
        } else if (!m_errorToldOf) {
            m_errorToldOf = true;
            news = true;
        }
        // Room is reported only once the queue is down to half the limit, e.g. 4 MiB of 8 MiB, so
        // a refused caller is not woken just to be refused again.
        if (m_refused && m_queuedBytes <= m_queueLimit / 2) {
            m_refused = false;
            news = true;
        }
        m_done.notify_all();
        if (news && m_onNews) {
            lock.unlock();
            m_onNews();
            lock.lock();
        }
    }
}

void RecoveryFileThread::carryOut(std::deque<Request>& batch)
{
    using Kind = Request::Kind;
    QByteArray joined;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        Request& request = batch[i];
        switch (request.kind) {
        case Kind::create:
            m_file.create(request.path, request.bytes, request.samples, m_now());
            break;
        case Kind::carryOn:
            m_file.carryOn(request.path, request.length, request.samples, m_now());
            break;
        case Kind::append: {
            // Lines that waited behind a slow disk go out together.
            const QByteArray* bytes = &request.bytes;
            bool syncNow = request.syncNow;
            int samples = request.samples;
            // Consecutive appends become one. Sample counts are cumulative, so the last one's is
            // taken, and syncNow holds if any asked for it: appends with 10, 11 and 12 samples
            // become one append of 12.
            if (i + 1 < batch.size() && batch[i + 1].kind == Kind::append) {
                joined = request.bytes;
                for (; i + 1 < batch.size() && batch[i + 1].kind == Kind::append; ++i) {
                    joined += batch[i + 1].bytes;
                    syncNow = syncNow || batch[i + 1].syncNow;
                    samples = batch[i + 1].samples;
                }
                bytes = &joined;
            }
            m_file.append(*bytes, samples, m_now(), syncNow);
            break;
        }
        case Kind::syncIfDue:
            m_file.syncIfDue(m_now());
            break;
        case Kind::flush:
            break;
        case Kind::close:
            m_file.close(m_now());
            break;
        case Kind::remove: {
            const bool removed = m_file.remove(m_now());
            // run() released the lock before carryOut, so it is free to take here.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_status.removed = removed;
            break;
        }
        }
    }
}

} // namespace output

#pragma once

#include "recoveryfile.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace output {

class DiskSync;

// The writer thread of the recovery file: it owns a RecoveryFile and carries
// out, in order, the requests its owner queues. Lines wait in the queue while
// the disk is slow; the queue is bounded by the bytes it holds, and a line
// that finds no room is refused rather than waited for. Only the queue and
// the status below are shared, both under one lock that is never held while
// the disk is used, so the owner's thread never waits for the disk except in
// call().
class RecoveryFileThread
{
public:
    // Monotonic time in ms, read on the writer thread.
    using MonotonicClock = std::function<qint64()>;

    struct Request
    {
        enum class Kind {
            create,    // RecoveryFile::create(path, bytes, samples)
            carryOn,   // RecoveryFile::carryOn(path, length, samples)
            append,    // RecoveryFile::append(bytes, samples, syncNow)
            syncIfDue, // RecoveryFile::syncIfDue
            flush,     // nothing: done once everything before it is done
            close,     // RecoveryFile::close
            remove,    // RecoveryFile::remove
        };
        Kind kind = Kind::flush;
        QString path;
        QByteArray bytes;
        qint64 length = 0;
        int samples = 0;
        bool syncNow = false;
    };

    // The file as the writer thread last left it.
    struct Status
    {
        bool protecting = false; // the file is open and no failure ended it
        QString error;           // the failure that ended it; empty while none did
        int samplesWritten = 0;  // samples in the file
        bool removed = true;     // the last remove request removed the file
    };

    // onNews is called on the writer thread, without the lock, when a failure
    // ended the file and when a refused request finds room again; it should
    // only hand the news to its owner's thread. queueLimit in bytes.
    RecoveryFileThread(DiskSync& disk, MonotonicClock now, qsizetype queueLimit,
                       std::function<void()> onNews);
    // Carries out what is queued, closes the file as close does and ends the thread.
    ~RecoveryFileThread();
    RecoveryFileThread(const RecoveryFileThread&) = delete;
    RecoveryFileThread& operator=(const RecoveryFileThread&) = delete;

    // Queues a request without waiting. False, and nothing queued, when its
    // bytes do not fit beside those already queued (a request finds room in
    // an empty queue whatever its size); onNews tells when room is back.
    bool post(Request request);

    // Queues a request, waiting for room if need be, and waits until the
    // writer thread has carried it out; the status then.
    Status call(Request request);

    // The status as of the last request carried out.
    Status status() const;

private:
    void run();
    // Carries out a batch of requests in order; consecutive appends are
    // handed to the system in one piece.
    void carryOut(std::deque<Request>& batch);

    RecoveryFile m_file; // the writer thread's alone
    MonotonicClock m_now;
    const qsizetype m_queueLimit;
    std::function<void()> m_onNews;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake; // the writer thread waits on it
    std::condition_variable m_done; // callers wait on it
    std::deque<Request> m_requests;
    qsizetype m_queuedBytes = 0; // bytes of requests not yet carried out
    std::uint64_t m_posted = 0;
    std::uint64_t m_carriedOut = 0;
    bool m_refused = false;     // a request found no room since room was last told
    bool m_errorToldOf = false; // onNews was called for the failure
    bool m_stopping = false;
    Status m_status;

    std::thread m_thread; // last: started once everything above exists
};

} // namespace output

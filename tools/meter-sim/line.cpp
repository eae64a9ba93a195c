/*
 * Lets stop signals wake blocking waits through a self-pipe and drives the pseudo-terminal master.
 * Line::write pushes bytes with a stall timeout, pauseUntil idles until a deadline, and both wait
 * in waitOnce, which also passes bytes the program sent to the receiver. installStopSignals must
 * run first, since waitOnce always watches the pipe's read end.
 */
#include "line.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/select.h>
#include <unistd.h>
#include <utility>

namespace metersim {

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;
int g_wakeRead = -1;
int g_wakeWrite = -1;

// Sets the flag and writes one byte so a pselect already waiting returns; errno is restored so the
// interrupted code sees its own.
extern "C" void onStopSignal(int)
{
    g_stopRequested = 1;
    if (g_wakeWrite >= 0) {
        const int savedErrno = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(g_wakeWrite, &byte, 1);
        errno = savedErrno;
    }
}

void drainWakePipe()
{
    char buffer[64];
    // Empties the pipe so several signals leave no byte behind to wake a later wait.
    while (::read(g_wakeRead, buffer, sizeof buffer) > 0) {
    }
}

timespec toTimespec(Clock::duration duration)
{
    using namespace std::chrono;
    // Long waits are cut into hour-long ones; callers loop until their deadline.
    const auto bounded = std::clamp<Clock::duration>(duration, Clock::duration::zero(), hours(1));
    // A 2.5 s wait becomes 2 s and 500000000 ns; a deadline already past gives a zero timeout.
    const auto whole = duration_cast<seconds>(bounded);
    timespec result{};
    result.tv_sec = static_cast<time_t>(whole.count());
    result.tv_nsec = static_cast<long>(duration_cast<nanoseconds>(bounded - whole).count());
    return result;
}

} // namespace

bool stopRequested()
{
    return g_stopRequested != 0;
}

bool installStopSignals()
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    // Non-blocking ends keep the handler's write and the drain loop from blocking.
    for (const int fd : fds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    // The pipe ends are set before any handler is installed, so a signal arriving next finds them.
    g_wakeRead = fds[0];
    g_wakeWrite = fds[1];

    struct sigaction action
    {
    };
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        if (::sigaction(signal, &action, nullptr) != 0)
            return false;
    }
    // With SIGPIPE ignored, a write the peer cannot take fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

Line::Line(int masterFd, Receiver receiver) : m_master(masterFd), m_receiver(std::move(receiver)) {}

bool Line::pauseUntil(TimePoint deadline, const std::function<bool()>& wakeWhen)
{
    // False as soon as a stop is requested, true once wakeWhen holds or the deadline passes;
    // waitOnce may return early, so each pass re-checks.
    for (;;) {
        if (stopRequested())
            return false;
        if (wakeWhen && wakeWhen())
            return true;
        if (Clock::now() >= deadline)
            return true;
        waitOnce(deadline, false);
    }
}

std::size_t Line::write(const std::uint8_t* data, std::size_t size)
{
    std::size_t written = 0;
    TimePoint giveUpAt = Clock::now() + kStallTimeout;
    while (written < size && !stopRequested()) {
        const ssize_t result = ::write(m_master, data + written, size - written);
        if (result > 0) {
            written += static_cast<std::size_t>(result);
            // Each accepted byte restarts the stall timer, so only kStallTimeout with no progress
            // ends the write early; the caller gets the count written.
            giveUpAt = Clock::now() + kStallTimeout;
            continue;
        }
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (Clock::now() >= giveUpAt)
                break;
            waitOnce(giveUpAt, true);
            continue;
        }
        break; // the line refuses bytes outright; the caller drops the rest
    }
    return written;
}

bool Line::waitOnce(TimePoint deadline, bool wantWritable)
{
    const TimePoint now = Clock::now();
    // During the quiet period after EIO or end of file the master is not read, and the wait ends
    // with that period so listening resumes on time.
    const bool listen = now >= m_inputQuietUntil;
    if (!listen)
        deadline = std::min(deadline, m_inputQuietUntil);

    fd_set readable;
    fd_set writable;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_SET(g_wakeRead, &readable);
    if (listen)
        FD_SET(m_master, &readable);
    if (wantWritable)
        FD_SET(m_master, &writable);

    const timespec timeout = toTimespec(deadline - now);
    const int ready = ::pselect(std::max(m_master, g_wakeRead) + 1, &readable,
                                wantWritable ? &writable : nullptr, nullptr, &timeout, nullptr);
    if (ready <= 0)
        return false; // timeout, or EINTR from a signal: callers re-check their state
    if (FD_ISSET(g_wakeRead, &readable))
        drainWakePipe();
    if (listen && FD_ISSET(m_master, &readable))
        readInput();
    return wantWritable && FD_ISSET(m_master, &writable);
}

void Line::readInput()
{
    std::uint8_t buffer[256];
    // Reads until the master has nothing more, handing each chunk to the receiver.
    for (;;) {
        const ssize_t result = ::read(m_master, buffer, sizeof buffer);
        if (result > 0) {
            m_receiver(buffer, static_cast<std::size_t>(result));
            continue;
        }
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // EIO or end of file: cannot happen while our own slave descriptor is
        // open, but never spin on it.
        m_inputQuietUntil = Clock::now() + std::chrono::milliseconds(50);
        return;
    }
}

} // namespace metersim

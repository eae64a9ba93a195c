/*
 * Serial port on POSIX. Opening checks that the path is a terminal, that no process has it as its
 * controlling terminal, and that it can take an exclusive flock. It then sets the line raw at 9600
 * baud with 8 data bits and no flow control, and restores the saved settings on close. The
 * receiving thread blocks in poll on both the port and a wake descriptor (an eventfd on Linux, a
 * pipe elsewhere), so wake() from another thread ends a wait at once. The descriptor is held
 * atomically and exchanged with -1 on close, so each open is closed once.
 */
#include "posixserialcontrol.h"

#include "systemreason.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/eventfd.h>
#endif

namespace meterlink {
namespace {

bool makeRaw(int fd)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return false;
    ::cfmakeraw(&tio);
    // Explicitly sets 8 data bits, no parity, one stop bit and no RTS/CTS. CLOCAL ignores modem
    // lines and CREAD enables the receiver.
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    // Software flow control is switched off so that every byte value passes through as data.
    tio.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    // With VMIN and VTIME at 0, read returns at once with whatever is waiting; all waiting happens
    // in poll.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return ::cfsetispeed(&tio, B9600) == 0 && ::cfsetospeed(&tio, B9600) == 0 &&
           ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

// Whether a process has the terminal device as its controlling terminal.
// The system answers that question (TIOCGSID) only to the terminal's own
// session, so the processes' records are read instead: field 7 of
// /proc/PID/stat is the controlling terminal's device number as the kernel
// encodes it. Without /proc, no terminal is found to be taken.
bool someoneControlledBy(dev_t device)
{
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(processes)) {
        // Only entries starting with 1 to 9 are process directories; this skips the dot entries
        // and names such as self.
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        char path[300];
        std::snprintf(path, sizeof path, "/proc/%s/stat", entry->d_name);
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char stat[1024];
        // At most 1023 bytes are read, leaving room for the terminator.
        const ssize_t length = ::read(fd, stat, sizeof stat - 1);
        ::close(fd);
        if (length <= 0)
            continue;
        stat[length] = '\0';
        // The name in brackets may hold anything; the fields follow its last ')'.
        const char* rest = std::strrchr(stat, ')');
        unsigned long long tty = 0;
        // Skips state, parent, group and session to reach tty_nr, where 0 means no terminal. The
        // major number is in bits 8 to 19; the minor number is bits 0 to 7 joined with bits 20 to
        // 31. Example: 0x8801 gives major 0x88 and minor 1.
        if (rest && std::sscanf(rest, ") %*c %*d %*d %*d %llu", &tty) == 1 && tty != 0 &&
            ((tty >> 8) & 0xfff) == major(device) &&
            ((tty & 0xff) | ((tty >> 12) & 0xfff00)) == minor(device)) {
            found = true;
            break;
        }
    }
    ::closedir(processes);
    return found;
}

} // namespace

PosixSerialControl::PosixSerialControl()
{
#ifdef __linux__
    // One eventfd serves as both ends; the destructor therefore closes it only once.
    m_wakeRead = m_wakeWrite = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
#else
    int ends[2];
    if (::pipe(ends) == 0) {
        m_wakeRead = ends[0];
        m_wakeWrite = ends[1];
        for (int end : ends) {
            ::fcntl(end, F_SETFD, FD_CLOEXEC);
            ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
        }
    }
#endif
}

PosixSerialControl::~PosixSerialControl()
{
    close();
    if (m_wakeRead >= 0)
        ::close(m_wakeRead);
    if (m_wakeWrite >= 0 && m_wakeWrite != m_wakeRead)
        ::close(m_wakeWrite);
}

bool PosixSerialControl::open(const QString& portName)
{
    // Any earlier port is closed first, and the failure mark is cleared so the new port can be
    // waited on.
    close();
    m_failed = false;
    const QByteArray path = QFile::encodeName(portName);
    // O_NOCTTY keeps the port from becoming this process's controlling terminal. O_NONBLOCK keeps
    // open from waiting on modem lines and keeps reads from ever blocking.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        switch (error) {
        case EACCES:
        case EPERM:
            return fail(OpenError::PermissionDenied, error);
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return fail(OpenError::NotFound, error);
        default:
            return fail(OpenError::Other, error);
        }
    }
    m_fd = fd;
    if (!::isatty(fd)) {
        const int error = errno;
        close();
        return fail(OpenError::Other, error);
    }
    // Some session's controlling terminal serves a shell or another program:
    // making it raw would take it from them.
    struct stat device
    {
    };
    // If fstat fails, the terminal check is skipped.
    if (::fstat(fd, &device) == 0 && someoneControlledBy(device.st_rdev)) {
        close();
        return fail(OpenError::InUseAsTerminal, EBUSY);
    }
    // Non-blocking, so a port already locked by another holder fails at once.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close();
        return fail(OpenError::Other, error);
    }
    // Settings are restored on close only if they could be saved here.
    m_restore = ::tcgetattr(fd, &m_saved) == 0;
    if (!makeRaw(fd)) {
        const int error = errno;
        close();
        return fail(OpenError::Other, error);
    }
    ::tcflush(fd, TCIFLUSH);
    m_openError = OpenError::None;
    m_errorString.clear();
    return true;
}

bool PosixSerialControl::fail(OpenError error, int errorNumber)
{
    m_openError = error;
    m_errorString = lang::systemReason(errorNumber);
    return false;
}

void PosixSerialControl::close()
{
    const int fd = m_fd.exchange(-1);
    if (fd < 0)
        return;
    // Fails harmlessly on a device that is gone.
    if (m_restore)
        ::tcsetattr(fd, TCSANOW, &m_saved);
    m_restore = false;
    ::close(fd);
}

SerialControl::Wait PosixSerialControl::waitForInput(int timeoutMs, bool watchInput)
{
    const int fd = m_fd.load();
    // After a read error every wait fails at once, until the port is opened again.
    if (fd < 0 || m_failed)
        return Wait::Failed;
    // Even with no events requested, poll still reports hangup and error on the port, so a wait
    // that ignores input still sees a device that goes.
    pollfd fds[2] = {{m_wakeRead, POLLIN, 0}, {fd, short(watchInput ? POLLIN : 0), 0}};
    int ready;
    do
        ready = ::poll(fds, 2, timeoutMs < 0 ? -1 : timeoutMs);
    while (ready < 0 && errno == EINTR);
    if (ready < 0)
        return Wait::Failed;
    // A wake is checked first and drained, so the next wait blocks again.
    if (fds[0].revents & POLLIN) {
        drainWake();
        return Wait::Woken;
    }
    // A device that is gone hangs up; bytes it left are still read first.
    if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL) && !hasUnreadInput())
        return Wait::Failed;
    if (fds[1].revents & POLLIN)
        return Wait::Input;
    // A ready port that is neither readable nor failed counts as woken: for example, a hangup with
    // bytes still unread while input is ignored.
    return ready == 0 ? Wait::Timeout : Wait::Woken;
}

QByteArray PosixSerialControl::readAvailable()
{
    const int fd = m_fd.load();
    QByteArray bytes;
    if (fd < 0)
        return bytes;
    char chunk[4096];
    // A full chunk means more may be waiting. With 5000 bytes waiting, it reads 4096, then 904,
    // then stops.
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            bytes.append(chunk, int(n));
            if (std::size_t(n) < sizeof chunk)
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing waits (a raw line reads 0 then; a hung-up one too, which
        // the next wait tells), or the device failed.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            m_failed = true;
        break;
    }
    return bytes;
}

bool PosixSerialControl::hasUnreadInput() const
{
    int waiting = 0;
    const int fd = m_fd.load();
    return fd >= 0 && ::ioctl(fd, TIOCINQ, &waiting) == 0 && waiting > 0;
}

void PosixSerialControl::wake()
{
#ifdef __linux__
    const std::uint64_t one = 1;
    // An eventfd takes an 8-byte count; a failed write is ignored, because a full counter or pipe
    // already holds a pending wake.
    [[maybe_unused]] const ssize_t n = ::write(m_wakeWrite, &one, sizeof one);
#else
    const char one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeWrite, &one, sizeof one);
#endif
}

void PosixSerialControl::drainWake()
{
    char sink[64];
    // Reads until nothing is left: one read resets an eventfd, but a pipe may need several.
    while (::read(m_wakeRead, sink, sizeof sink) > 0) {
    }
}

bool PosixSerialControl::output(const QByteArray& bytes)
{
    const int fd = m_fd.load();
    if (fd < 0)
        return false;
    qsizetype written = 0;
    // Partial writes continue from where they stopped. A full buffer is waited on for at most 100
    // ms per attempt; false means some bytes may already have been sent.
    while (written < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (n > 0) {
            written += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd out{fd, POLLOUT, 0};
            if (::poll(&out, 1, 100) <= 0)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace meterlink

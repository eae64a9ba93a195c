/*
 * Creates a pseudo-terminal pair with both ends raw at 9600 baud, and a symlink to the slave that
 * its guard removes again. PtyPair::open must succeed before masterFd or slavePath mean anything;
 * on each failure it closes whatever it had opened, so the destructor finds -1 and closes nothing.
 * SymlinkGuard records its path and target only after the rename succeeds, so a failed create
 * leaves its destructor nothing to remove.
 */
#include "ptypair.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace metersim {

namespace {

// Reads errno, so it is called before closeIfOpen or anything else can change it.
std::string systemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

// Turns off echo, line editing and byte translation so every byte passes as sent; VMIN 1 with
// VTIME 0 makes a blocking read wait for at least one byte, with no timeout.
bool makeRaw(int fd)
{
    termios attributes{};
    if (::tcgetattr(fd, &attributes) != 0)
        return false;
    ::cfmakeraw(&attributes);
    attributes.c_cflag |= CLOCAL | CREAD;
    attributes.c_cc[VMIN] = 1;
    attributes.c_cc[VTIME] = 0;
    ::cfsetispeed(&attributes, B9600);
    ::cfsetospeed(&attributes, B9600);
    return ::tcsetattr(fd, TCSANOW, &attributes) == 0;
}

// Setting fd to -1 makes a second call, such as the destructor's after a failed open, do nothing.
void closeIfOpen(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

PtyPair::~PtyPair()
{
    closeIfOpen(m_slave);
    closeIfOpen(m_master);
}

bool PtyPair::open(std::string& error)
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0) {
        error = systemError("posix_openpt");
        return false;
    }
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    // The slave path cannot be opened until grantpt has set its ownership and unlockpt has
    // unlocked it.
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        error = systemError("grantpt/unlockpt");
        closeIfOpen(m_master);
        return false;
    }
    // ptsname returns a static buffer, so the name is copied into m_slavePath at once.
    const char* name = ::ptsname(m_master);
    if (!name) {
        error = systemError("ptsname");
        closeIfOpen(m_master);
        return false;
    }
    m_slavePath = name;

    // This is the slave descriptor kept open for the pair's life; O_NOCTTY keeps it from becoming
    // the simulator's controlling terminal.
    m_slave = ::open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        error = systemError("open " + m_slavePath);
        closeIfOpen(m_master);
        return false;
    }
    if (!makeRaw(m_slave) || !makeRaw(m_master)) {
        error = systemError("raw mode");
        closeIfOpen(m_slave);
        closeIfOpen(m_master);
        return false;
    }
    // The current flags are read and kept; only the master becomes non-blocking, and the slave
    // stays blocking.
    const int flags = ::fcntl(m_master, F_GETFL);
    if (flags < 0 || ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0) {
        error = systemError("O_NONBLOCK");
        closeIfOpen(m_slave);
        closeIfOpen(m_master);
        return false;
    }
    return true;
}

SymlinkGuard::~SymlinkGuard()
{
    if (m_linkPath.empty())
        return;
    char buffer[4096];
    // readlink does not add a terminating zero, so the string is built from the returned length.
    const ssize_t length = ::readlink(m_linkPath.c_str(), buffer, sizeof buffer);
    if (length >= 0 && std::string(buffer, static_cast<std::size_t>(length)) == m_target)
        ::unlink(m_linkPath.c_str());
}

bool SymlinkGuard::create(const std::string& linkPath, const std::string& target,
                          std::string& error)
{
    struct stat existing
    {
    };
    // lstat examines the link itself, even a dangling one; a path that does not exist passes.
    if (::lstat(linkPath.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode)) {
        error = linkPath + " exists and is not a symlink";
        return false;
    }
    // Create under a temporary name and rename over the path, so a reader never
    // sees the path missing while one simulator replaces another's link.
    const std::string temporary = linkPath + ".tmp" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    // The pid in the temporary name keeps two simulators from colliding, and any leftover of that
    // name was unlinked just before.
    if (::symlink(target.c_str(), temporary.c_str()) != 0) {
        error = systemError("symlink " + temporary);
        return false;
    }
    if (::rename(temporary.c_str(), linkPath.c_str()) != 0) {
        error = systemError("rename to " + linkPath);
        ::unlink(temporary.c_str());
        return false;
    }
    // Recorded only now, so the destructor removes only a link this call made.
    m_linkPath = linkPath;
    m_target = target;
    return true;
}

} // namespace metersim

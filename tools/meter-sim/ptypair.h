#pragma once

#include <string>

namespace metersim {

// A pseudo-terminal standing in for the USB-serial bridge. The program opens
// the slave end (slavePath()); the simulator talks through the master end.
// Both ends are raw, so every byte value passes untouched. The simulator keeps
// its own slave descriptor open for its whole life, so the line never hangs
// up while the program opens and closes its end.
class PtyPair
{
public:
    PtyPair() = default;
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // Creates the pair; the master descriptor is non-blocking. On failure
    // returns false with a message in `error`.
    bool open(std::string& error);

    int masterFd() const { return m_master; }
    const std::string& slavePath() const { return m_slavePath; }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
};

// A symlink `linkPath` -> `target` that lives as long as this object. An
// existing symlink at linkPath is replaced; anything else there is an error.
// On destruction the link is removed, unless it has since been pointed
// elsewhere (another simulator took the path over).
class SymlinkGuard
{
public:
    SymlinkGuard() = default;
    ~SymlinkGuard();
    SymlinkGuard(const SymlinkGuard&) = delete;
    SymlinkGuard& operator=(const SymlinkGuard&) = delete;

    bool create(const std::string& linkPath, const std::string& target, std::string& error);

private:
    std::string m_linkPath;
    std::string m_target;
};

} // namespace metersim

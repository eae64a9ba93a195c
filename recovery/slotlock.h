#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace output {

// The lock that says which running copy of the program holds a recovery
// file: a small file beside it naming the process, the program and the
// computer ("pid\nname\ncomputer\n"), held locked by the system (flock) for
// as long as the program runs. Whatever is found at the lock's path is looked
// at without following a link and read no further than a lock can be long.
// A regular file of the user's that no running program holds is stale
// whatever it says, even when it is empty (a power cut leaves the lock empty)
// or garbage: it is removed and the lock taken. The lock is the user's alone
// (0600) whatever the umask, and appears at its path whole and held.
class SlotLock
{
public:
    enum class State {
        held,          // this program holds it
        heldHere,      // a running program on this computer holds it
        heldElsewhere, // it names another computer, whose program may be running
        notALock,      // a link, a FIFO, a folder, a device, another user's file: left alone
        refused,       // the folder refused the lock (read-only, no permission)
    };

    // The longest lock file: a process number, a program and a computer name.
    static constexpr qint64 maximumBytes = 1024;

    explicit SlotLock(const QString& path);
    // unlock().
    ~SlotLock();
    SlotLock(const SlotLock&) = delete;
    SlotLock& operator=(const SlotLock&) = delete;

    // Takes the lock unless it is held or cannot be told; never waits.
    State tryLock();
    // Removes the lock file, if it is still the one this object made.
    void unlock();

    bool isLocked() const;
    QString path() const { return m_path; }
    // heldElsewhere: the computer the lock names, as the file spells it.
    QString computer() const { return m_computer; }

private:
    QString m_path;
    QString m_computer;
    int m_fd = -1;                     // POSIX: the lock file, held
    std::unique_ptr<QLockFile> m_lock; // Windows: Qt's lock
};

} // namespace output

#pragma once

#include <QString>
#include <QtGlobal>

class QFile;

namespace output {

// The file operations of the program's own data folder, which someone else
// with write access to it may have filled with links, pipes or devices.
// Nothing here follows a link at the last part of a path, blocks on a FIFO or
// device, or truncates what it did not create; new files are the user's alone
// (0600), whatever the umask. One platform's calls sit behind each function.
namespace privatefiles {

// Which file a path or an open file is: device and inode.
struct FileId
{
    quint64 device = 0;
    quint64 inode = 0;
    bool valid = false;
    bool operator==(const FileId& other) const
    {
        return valid && other.valid && device == other.device && inode == other.inode;
    }
};

enum class OpenResult {
    opened,
    missing,    // nothing at the path
    notRegular, // a link, a FIFO, a device, a folder, another user's file ...: left alone
    failed,     // a regular file that could not be opened; reason says why
};

// Opens the regular file of the user's at path on file (QIODevice::ReadOnly,
// or ReadWrite when forWriting). A file with other names too (hard links) is
// someone else's as well: it is opened for reading only, and otherNames, when
// given, is set. A file opened for writing is made the user's alone.
OpenResult openRegular(const QString& path, bool forWriting, QFile& file, QString* reason,
                       bool* otherNames = nullptr);

// Creates a new file at path for writing, the user's alone; fails when
// anything, even a dangling link, is at path.
bool createNew(const QString& path, QFile& file, QString* reason);

// Renames from to to, unless something (even a dangling link) is at to;
// then taken is set and nothing changes.
bool renameNew(const QString& from, const QString& to, bool* taken, QString* reason);

// Puts from in the place of to, replacing it in one step, even while from is
// open; reason says why not.
bool replaceFile(const QString& from, const QString& to, QString* reason);

// Whether the system tells file names apart by case.
Qt::CaseSensitivity nameCase();

// Removes the entry at path itself (a link, never its target) if it is no
// folder; true when nothing is there afterwards.
bool removeEntry(const QString& path);

// The file that is at path itself (a link, not its target); invalid when none.
FileId idOfPath(const QString& path);
// The file that file has open; invalid when none.
FileId idOfOpen(const QFile& file);

// What a directory entry is, as the entry itself says (a link is a link,
// whatever it points to).
enum class EntryKind {
    none, // nothing there
    regular,
    link,
    fifo,
    device,
    folder,
    other, // a socket or anything else
};

// An entry as the system describes it at one moment: two looks at the same
// unchanged file compare equal.
struct EntryState
{
    EntryKind kind = EntryKind::none;
    bool usersOwn = false; // owned by the user the program runs as
    FileId id;
    qint64 size = 0;
    qint64 modifiedNs = 0; // last change of the contents, ns since 1970 UTC
    bool operator==(const EntryState& other) const
    {
        return kind == other.kind && id == other.id && size == other.size &&
               modifiedNs == other.modifiedNs;
    }
    bool operator!=(const EntryState& other) const { return !(*this == other); }
};

// The entry at path itself (a link, never its target).
EntryState entryAt(const QString& path);
// The file that file has open.
EntryState entryOfOpen(const QFile& file);

enum class FolderResult {
    ready,   // the user's folder, which no one else may write
    failed,  // no folder there and none could be made
    link,    // a link: not followed
    foreign, // another user's folder
};

// Makes the folder at path the program's own: made, with its missing
// parents, when there is none (each folder made here the user's alone,
// 0700); a folder of the user's that others may read or write is made the
// user's alone. A link or another user's folder is left as it is.
FolderResult makeFolder(const QString& path);

} // namespace privatefiles
} // namespace output

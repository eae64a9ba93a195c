#include "privatefiles.h"

#include "winfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace output::privatefiles {

// Qt's own calls, except where the Win32 calls of winfile open and identify
// the files without following reparse points.

OpenResult openRegular(const QString& path, bool forWriting, QFile& file, QString* reason,
                       bool* otherNames)
{
    if (otherNames)
        *otherNames = false;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return OpenResult::missing;
    if (info.isSymLink() || !info.isFile())
        return OpenResult::notRegular;
    if (forWriting) {
        if (!winfile::openExisting(file, path, reason))
            return OpenResult::failed;
    } else {
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
            *reason = file.errorString();
            return OpenResult::failed;
        }
    }
    // A file with a name elsewhere too is never written: the user's file
    // elsewhere would change with it.
    const unsigned long names = winfile::namesOfOpen(file);
    if (forWriting && names != 1) {
        file.close();
        return OpenResult::notRegular;
    }
    if (otherNames)
        *otherNames = names > 1;
    return OpenResult::opened;
}

bool createNew(const QString& path, QFile& file, QString* reason)
{
    return winfile::createNew(file, path, reason);
}

bool renameNew(const QString& from, const QString& to, bool* taken, QString* reason)
{
    *taken = QFileInfo(to).exists() || QFileInfo(to).isSymLink();
    QFile file(from);
    if (!*taken && file.rename(to))
        return true;
    *reason = file.errorString();
    return false;
}

bool removeEntry(const QString& path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// The index alone: Wine reports no volume for a file renamed while open.
FileId idOfPath(const QString& path)
{
    const quint64 index = winfile::indexOfPath(path);
    return {0, index, index != 0};
}

FileId idOfOpen(const QFile& file)
{
    const quint64 index = winfile::indexOfOpen(file);
    return {0, index, index != 0};
}

// Qt's look at the path; the index from winfile. Every file the user can
// open counts as the user's.
EntryState entryAt(const QString& path)
{
    EntryState entry;
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction())
        entry.kind = EntryKind::link;
    else if (!info.exists())
        return entry;
    else if (info.isDir())
        entry.kind = EntryKind::folder;
    else if (info.isFile())
        entry.kind = EntryKind::regular;
    else
        entry.kind = EntryKind::other;
    entry.usersOwn = true;
    entry.id = idOfPath(path);
    entry.size = info.size();
    entry.modifiedNs =
        info.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch() * 1000000;
    return entry;
}

EntryState entryOfOpen(const QFile& file)
{
    if (!file.isOpen())
        return {};
    EntryState entry = entryAt(file.fileName());
    entry.id = idOfOpen(file);
    entry.size = file.size();
    return entry;
}

FolderResult makeFolder(const QString& path)
{
    if (QFileInfo(path).isSymLink())
        return FolderResult::link;
    return QDir().mkpath(path) ? FolderResult::ready : FolderResult::failed;
}

bool replaceFile(const QString& from, const QString& to, QString* reason)
{
    // The temporary file is still open: only MoveFileEx renames it then.
    return winfile::replace(from, to, reason);
}

Qt::CaseSensitivity nameCase()
{
    return Qt::CaseInsensitive;
}

} // namespace output::privatefiles

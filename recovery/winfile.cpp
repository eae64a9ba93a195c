/*
 * Opens, renames, checks and flushes the recovery file through Win32; the bool functions fail with
 * the system's reason. openHandle opens without following reparse points, adopt hands the handle
 * to a QFile as a CRT descriptor that then owns it, and handleOf reaches it again for later calls.
 * A file's identity is its volume serial plus its 64-bit file index.
 */
#include "winfile.h"

#include "systemreason.h"

#include <QDir>
#include <QFile>

#include <string>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace output::winfile {
namespace {

bool failed(QString* reason, DWORD error)
{
    // Always false, so callers can return it directly; reason may be null when the caller wants no
    // text.
    if (reason)
        *reason = lang::windowsReason(error);
    return false;
}

std::wstring native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

HANDLE handleOf(const QFileDevice& file)
{
    const int descriptor = file.handle();
    // No descriptor means the QFile is not open; the handle returned still belongs to the
    // descriptor and must not be closed here.
    return descriptor < 0 ? INVALID_HANDLE_VALUE
                          : reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

// Hands an open handle to file; on failure the handle is closed.
bool adopt(QFile& file, HANDLE handle, QString* reason)
{
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    // On success the descriptor owns the handle; on failure it does not, so the handle is closed
    // here and reported as too many open files.
    if (descriptor < 0) {
        CloseHandle(handle);
        return failed(reason, ERROR_TOO_MANY_OPEN_FILES);
    }
    if (!file.open(descriptor, QIODevice::ReadWrite | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        // Closing the descriptor also closes the handle it took over.
        _close(descriptor);
        if (reason)
            *reason = file.errorString();
        return false;
    }
    return true;
}

HANDLE openHandle(const QString& path, DWORD access, DWORD disposition, DWORD flags)
{
    return CreateFileW(native(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                       disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | flags,
                       nullptr);
}

} // namespace

bool createNew(QFile& file, const QString& path, QString* reason)
{
    const HANDLE handle = openHandle(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW, 0);
    if (handle == INVALID_HANDLE_VALUE)
        return failed(reason, GetLastError());
    return adopt(file, handle, reason);
}

bool openExisting(QFile& file, const QString& path, QString* reason)
{
    const HANDLE handle = openHandle(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, 0);
    if (handle == INVALID_HANDLE_VALUE)
        return failed(reason, GetLastError());
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        return failed(reason, error);
    }
    // The reparse-point flag opened a link or junction itself rather than its target, so such a
    // file, or a folder, is refused after the open.
    if (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(handle);
        return failed(reason, ERROR_CANT_ACCESS_FILE);
    }
    return adopt(file, handle, reason);
}

bool replace(const QString& from, const QString& to, QString* reason)
{
    // The rename replaces an existing target and returns only once it has been written through to
    // the disk.
    if (!MoveFileExW(native(from).c_str(), native(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return failed(reason, GetLastError());
    return true;
}

bool stillAt(const QFileDevice& file, const QString& path, QString* reason)
{
    BY_HANDLE_FILE_INFORMATION open{};
    if (!GetFileInformationByHandle(handleOf(file), &open))
        return failed(reason, GetLastError());
    // Only the identity is asked for: no access, every sharing allowed.
    const HANDLE named = CreateFileW(
        native(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return failed(reason, GetLastError());
    BY_HANDLE_FILE_INFORMATION there{};
    const bool known = GetFileInformationByHandle(named, &there);
    // Read before CloseHandle, which could set the last error itself.
    const DWORD error = GetLastError();
    CloseHandle(named);
    if (!known)
        return failed(reason, error);
    // The index tells files of one volume apart; the path stays on the open
    // file's volume unless a folder on its way was replaced. (Wine reports no
    // volume for a handle whose file was renamed.)
    const bool otherVolume =
        open.dwVolumeSerialNumber != 0 && open.dwVolumeSerialNumber != there.dwVolumeSerialNumber;
    // A different identity counts as the file being gone from path.
    if (otherVolume || open.nFileIndexHigh != there.nFileIndexHigh ||
        open.nFileIndexLow != there.nFileIndexLow)
        return failed(reason, ERROR_FILE_NOT_FOUND);
    // A file deleted while open keeps its name until it is closed.
    FILE_STANDARD_INFO standard{};
    // When this query fails the file is taken as still there.
    if (GetFileInformationByHandleEx(handleOf(file), FileStandardInfo, &standard,
                                     sizeof standard) &&
        standard.DeletePending)
        return failed(reason, ERROR_FILE_NOT_FOUND);
    return true;
}

namespace {

quint64 indexOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info))
        return 0;
    // High and low halves joined: high 1, low 5 gives 4294967301.
    return (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

} // namespace

quint64 indexOfOpen(const QFileDevice& file)
{
    return indexOf(handleOf(file));
}

unsigned long namesOfOpen(const QFileDevice& file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    const HANDLE handle = handleOf(file);
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info))
        return 0;
    // A count of 1 means path is the file's only name.
    return info.nNumberOfLinks;
}

quint64 indexOfPath(const QString& path)
{
    // Backup semantics let a folder be opened too; no access is asked, only its identity.
    const HANDLE named = CreateFileW(
        native(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // indexOf gives 0 for an invalid handle, so a missing path yields 0.
    const quint64 index = indexOf(named);
    if (named != INVALID_HANDLE_VALUE)
        CloseHandle(named);
    return index;
}

bool flush(const QFileDevice& file, QString* reason)
{
    // Fails too when file is not open, since handleOf then gives an invalid handle.
    if (!FlushFileBuffers(handleOf(file)))
        return failed(reason, GetLastError());
    return true;
}

} // namespace output::winfile

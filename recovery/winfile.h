#pragma once

#include <QString>

class QFileDevice;
class QFile;

// The recovery file's system calls on Windows, each failing with the system's
// reason. A file is opened with the Win32 API and handed to QFile as a C
// runtime descriptor in binary mode, so that QFile's writes, seeks and resizes
// apply to it unchanged. Opened files are shared for reading and for being
// renamed or removed, never for writing: while the program holds its recovery
// file, no other program writes it. A path that names a reparse point (a
// symbolic link, a junction) is never followed.
namespace output::winfile {

// Creates path as a new, empty file for writing; fails when anything is there.
bool createNew(QFile& file, const QString& path, QString* reason);

// Opens the existing regular file at path for reading and writing.
bool openExisting(QFile& file, const QString& path, QString* reason);

// Puts from in the place of to in one step, replacing it, written through to
// the disk. from may be open (as createNew opens it).
bool replace(const QString& from, const QString& to, QString* reason);

// Whether path still names the file open in file.
bool stillAt(const QFileDevice& file, const QString& path, QString* reason);

// Forces the data written to the open file to the disk.
bool flush(const QFileDevice& file, QString* reason);

// The index of the file open in file, or at path itself (a reparse point,
// not its target): it tells the files of a volume apart. 0 when unknown.
quint64 indexOfOpen(const QFileDevice& file);
quint64 indexOfPath(const QString& path);

// How many names (hard links) the file open in file has; 0 when unknown.
unsigned long namesOfOpen(const QFileDevice& file);

} // namespace output::winfile

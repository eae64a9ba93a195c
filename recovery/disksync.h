#pragma once

#include <QString>

class QFileDevice;

namespace output {

// Forcing written data to the disk: the one platform piece of the recovery
// file that a test cannot watch in the real thing. Each call says why it
// failed through reason.
class DiskSync
{
public:
    virtual ~DiskSync() = default;

    // Forces the data written to the open file to the disk (fdatasync).
    virtual bool syncData(QFileDevice& file, QString* reason) = 0;

    // Makes the entries of a folder durable after a file in it was created
    // or renamed.
    virtual bool syncFolder(const QString& folder, QString* reason) = 0;
};

// The operating system's own: fdatasync and fsync on Linux; FlushFileBuffers
// on Windows, whose renames of the recovery file are written through, so that
// a folder needs nothing there.
class SystemDiskSync : public DiskSync
{
public:
    bool syncData(QFileDevice& file, QString* reason) override;
    bool syncFolder(const QString& folder, QString* reason) override;
};

} // namespace output

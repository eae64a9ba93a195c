#pragma once

#include "codepage.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>

class QFileDevice;

namespace output {

// A text file written line by line in an 8-bit code page, each line closed by
// CR LF, through a buffer of about 64 KiB. An existing file is replaced only
// when the whole new content has been written: until commit() the old file
// stays as it was, and after any failure it is left untouched.
class EncodedLineFile
{
public:
    static constexpr qsizetype flushSize = 64 * 1024;

    explicit EncodedLineFile(CodePage codePage);
    ~EncodedLineFile();
    EncodedLineFile(const EncodedLineFile&) = delete;
    EncodedLineFile& operator=(const EncodedLineFile&) = delete;

    // Prepares to create or replace the file. A regular file, or a new one, is
    // written to a temporary file beside it that takes its place on commit();
    // a device or other special file (/dev/full, a pipe) is written directly.
    // false when the file cannot be opened; errorString() says why.
    bool open(const QString& path);

    // Appends one line and CR LF. After a failure further lines are dropped.
    void writeLine(QStringView line);

    // Writes what is buffered and puts the file in place. false when any write
    // or the replacement failed; errorString() then gives the system's reason.
    bool commit();

    QString errorString() const { return m_error; }

private:
    bool flushBuffer();
    void fail(const QString& reason);

    CodePage m_codePage;
    std::unique_ptr<QFileDevice> m_file;
    bool m_direct = false;
    bool m_failed = false;
    QByteArray m_buffer;
    QString m_error;
};

} // namespace output

#include "encodedlinefile.h"

#include "writewhole.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace output {

EncodedLineFile::EncodedLineFile(CodePage codePage) : m_codePage(codePage) {}

// An uncommitted temporary file is removed with its QSaveFile.
EncodedLineFile::~EncodedLineFile() = default;

bool EncodedLineFile::open(const QString& path)
{
    const QFileInfo target(path);
    // Renaming a temporary file over a device would replace the device node
    // itself; such targets are written in place.
    m_direct = target.exists() && !target.isFile() && !target.isDir();
    if (m_direct)
        m_file = std::make_unique<QFile>(path);
    else
        m_file = std::make_unique<QSaveFile>(path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail(m_file->errorString());
        return false;
    }
    m_buffer.reserve(flushSize + 1024);
    return true;
}

void EncodedLineFile::writeLine(QStringView line)
{
    if (m_failed)
        return;
    appendEncodedLine(m_buffer, line, m_codePage);
    if (m_buffer.size() >= flushSize)
        flushBuffer();
}

bool EncodedLineFile::commit()
{
    if (!m_file || !flushBuffer())
        return false;
    if (m_direct) {
        m_file->close();
        if (m_file->error() != QFileDevice::NoError) {
            fail(m_file->errorString());
            return false;
        }
        return true;
    }
    auto* saveFile = static_cast<QSaveFile*>(m_file.get());
    if (!saveFile->commit()) {
        fail(saveFile->errorString());
        return false;
    }
    return true;
}

bool EncodedLineFile::flushBuffer()
{
    if (m_failed)
        return false;
    if (!writeWhole(*m_file, m_buffer)) {
        fail(m_file->errorString());
        return false;
    }
    m_buffer.resize(0);
    return true;
}

void EncodedLineFile::fail(const QString& reason)
{
    m_failed = true;
    m_error = reason;
    m_buffer.clear();
    // Drops the temporary file at once, so that nothing half-written stays.
    if (m_file && !m_direct)
        m_file.reset();
}

} // namespace output

/*
 * Turns the bytes of a recovery file back into a recording. readRecoveryFile opens the file
 * read-only through privatefiles::openRegular, turns away anything that is not a regular file or
 * is too large, then reads it whole and hands the bytes to parseRecoveryFile. parseRecoveryFile
 * checks the first line against the export header, then reads each following whole line as the
 * next numbered sample. It stops when a line does not parse, when the store is full, or when only
 * a torn tail is left. usedLength marks where the last whole sample line ends.
 */
#include "recoveredrecording.h"

#include "privatefiles.h"
#include "recoverylog.h"

#include <QFile>

namespace output {

RecoveredRecording parseRecoveryFile(QByteArrayView bytes, CodePage preferred)
{
    RecoveredRecording recording;
    const qsizetype headerEnd = bytes.indexOf(lineEnd);
    // With no line end at all, the bytes can only be a header still being written, or something
    // else, and no sample can follow.
    if (headerEnd < 0) {
        const std::optional<CsvHeader> begun = csvHeaderBegunBy(bytes, preferred);
        recording.kind =
            begun ? RecoveredRecording::Kind::recording : RecoveredRecording::Kind::otherKind;
        if (begun) {
            recording.edition = begun->edition;
            recording.codePage = begun->codePage;
        }
        return recording;
    }

    const std::optional<CsvHeader> found = csvHeaderOf(bytes.first(headerEnd), preferred);
    if (!found) {
        recording.kind = RecoveredRecording::Kind::otherKind;
        return recording;
    }
    recording.kind = RecoveredRecording::Kind::recording;
    recording.edition = found->edition;
    recording.codePage = found->codePage;

    // About 60 bytes a line: room for them all, once.
    recording.samples.reserve(
        std::size_t(qMin<qsizetype>(bytes.size() / 48 + 1, model::SampleStore::capacity)));
    CsvRowReader reader(found->codePage);
    qsizetype at = headerEnd + lineEnd.size();
    // Even with no sample, the header line's bytes count as used.
    recording.usedLength = at;
    RecoveredSample sample;
    while (at < bytes.size()) {
        const qsizetype end = bytes.indexOf(lineEnd, at);
        if (end < 0)
            break; // torn last line
        // The reader is given the row number the next sample must carry, counted from 1. The first
        // line that fails, or the first line past capacity, ends the reading.
        if (recording.samples.size() >= std::size_t(model::SampleStore::capacity) ||
            !reader.read(bytes.sliced(at, end - at), std::int64_t(recording.samples.size()) + 1,
                         sample)) {
            recording.linesLeftOut = true;
            recording.firstLineLeftOut = int(recording.samples.size()) + 2;
            // Lines as an editor shows them: ended by LF alone too, the last
            // one with no end at all.
            const QByteArrayView rest = bytes.sliced(at);
            // For example, rest "x\r\ny\r\nz" has two LFs and does not end with one, so it counts
            // as 3 lines.
            recording.linesLeftOutCount = int(rest.count('\n') + (rest.endsWith('\n') ? 0 : 1));
            qCInfo(lcRecovery) << "line" << recording.firstLineLeftOut
                               << "is not the next sample; it and the"
                               << recording.linesLeftOutCount - 1 << "lines after it are left out";
            break;
        }
        recording.samples.push_back(sample);
        at = end + lineEnd.size();
        recording.usedLength = at;
    }
    // Stopping at a torn line leaves usedLength short of the end, with no line left out.
    if (!recording.linesLeftOut && recording.usedLength < bytes.size())
        qCInfo(lcRecovery) << "a torn last line of" << bytes.size() - recording.usedLength
                           << "bytes is dropped";
    return recording;
}

RecoveredRecording readRecoveryFile(const QString& path, CodePage preferred)
{
    RecoveredRecording recording;
    QFile file;
    QString reason;
    bool otherNames = false;
    switch (privatefiles::openRegular(path, false, file, &reason, &otherNames)) {
    case privatefiles::OpenResult::missing:
        return recording;
    case privatefiles::OpenResult::notRegular:
        qCInfo(lcRecovery) << path << "is no regular file; it is left alone";
        recording.kind = RecoveredRecording::Kind::otherKind;
        return recording;
    case privatefiles::OpenResult::failed:
        recording.kind = RecoveredRecording::Kind::unreadable;
        recording.error = reason;
        return recording;
    case privatefiles::OpenResult::opened:
        break;
    }
    // This check comes before any read, so an oversized file is never loaded into memory.
    if (file.size() > maximumRecoveryFileBytes) {
        qCInfo(lcRecovery) << path << "holds" << file.size()
                           << "bytes, more than a recording can; it is left alone";
        recording.kind = RecoveredRecording::Kind::otherKind;
        return recording;
    }
    // Read to at most one byte more than a recording can hold: a file that
    // grows meanwhile is not followed.
    const QByteArray bytes = file.read(maximumRecoveryFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        recording.kind = RecoveredRecording::Kind::unreadable;
        recording.error = file.errorString();
        return recording;
    }
    if (bytes.size() > maximumRecoveryFileBytes) {
        recording.kind = RecoveredRecording::Kind::otherKind;
        return recording;
    }
    recording = parseRecoveryFile(bytes, preferred);
    // This is set after parsing, because parseRecoveryFile returns a fresh recording.
    recording.otherNames = otherNames;
    return recording;
}

} // namespace output

/*
 * Turns a path or a file's bytes into an OpenedRecording that names the first thing keeping it
 * from being read whole. openRecording opens only the user's regular file and notes its state. It
 * reads at most one byte past the limit and looks at the file and the path again. Only then does
 * it pass the bytes to openedRecordingOf, which parses them and classifies the first unread line.
 * openingProblemText words the result for the user, and restoreSamples copies the samples read
 * into a store.
 */
#include "openedrecording.h"

#include "privatefiles.h"
#include "recoveredrecording.h"
#include "recoverylog.h"
#include "samplestore.h"
#include "texts.h"

#include <QDir>
#include <QFile>

namespace output {
namespace {

using Problem = OpenedRecording::Problem;

// Sets only the problem, so line stays 0 and no samples are kept, as for every problem of the file
// as a whole.
OpenedRecording problemOfFile(Problem problem, const QString& path)
{
    qCInfo(lcRecovery) << path << "is not opened to be looked at:" << int(problem);
    OpenedRecording opened;
    opened.problem = problem;
    return opened;
}

// Why a path that openRegular would not open is no file to read.
Problem problemOfEntry(const privatefiles::EntryState& entry)
{
    switch (entry.kind) {
    case privatefiles::EntryKind::none:
        return Problem::vanished;
    case privatefiles::EntryKind::link:
        return Problem::link;
    case privatefiles::EntryKind::fifo:
        return Problem::fifo;
    case privatefiles::EntryKind::device:
        return Problem::device;
    case privatefiles::EntryKind::folder:
        return Problem::folder;
    case privatefiles::EntryKind::regular:
        // openRegular refused this regular file, so either another user owns it or it is the
        // user's and was something else when it was opened.
        return entry.usersOwn ? Problem::changed : Problem::otherUser;
    case privatefiles::EntryKind::other:
        break;
    }
    // EntryKind::other, and any value outside the enum, ends here.
    return Problem::notAFile;
}

// The problem of the line that begins at `at`, the first after the samples.
Problem problemOfLine(QByteArrayView bytes, qsizetype at, const RecoveredRecording& read)
{
    // Checked first: once the store's capacity of samples has been read, any further line is one
    // too many, whatever it holds.
    if (read.samples.size() >= std::size_t(model::SampleStore::capacity))
        return Problem::tooManyRows;
    const qsizetype newline = bytes.indexOf('\n', at);
    // The line includes its LF; without one it runs to the end of the bytes.
    const QByteArrayView line = newline < 0 ? bytes.sliced(at) : bytes.sliced(at, newline + 1 - at);
    // A line without an end may hold two bytes fewer, since its CR LF would still have to fit
    // within maximumRowBytes.
    if (line.size() > maximumRowBytes || (newline < 0 && line.size() > maximumRowBytes - 2))
        return Problem::lineTooLong;
    // An unassigned byte is reported in preference to a cut or malformed line.
    if (firstUnassignedByte(line, read.codePage) >= 0)
        return Problem::invalidByte;
    // A line with no end at all is cut off; one with a line end other than
    // CR LF is as wrong as one with a wrong field.
    return newline < 0 ? Problem::lineCut : Problem::badLine;
}

} // namespace

OpenedRecording openedRecordingOf(QByteArrayView bytes, CodePage preferred)
{
    RecoveredRecording read = parseRecoveryFile(bytes, preferred);
    OpenedRecording opened;
    // An empty file, or one whose header breaks off, has no header either.
    if (read.kind != RecoveredRecording::Kind::recording || read.usedLength == 0) {
        opened.problem = Problem::noHeader;
        opened.line = 1;
        return opened;
    }
    opened.edition = read.edition;
    opened.codePage = read.codePage;
    // Parsing stopped before the end of the bytes, so the problem lies in the line where it
    // stopped.
    if (read.usedLength < bytes.size()) {
        opened.problem = problemOfLine(bytes, qsizetype(read.usedLength), read);
        // A torn last line is none of those left out, and comes right after the samples.
        opened.line = read.linesLeftOut ? read.firstLineLeftOut : int(read.samples.size()) + 2;
    }
    // The samples before the problem are kept, so the caller can still show them.
    opened.samples = std::move(read.samples);
    return opened;
}

OpenedRecording openRecording(const QString& path, CodePage preferred, const FileRead& read)
{
    QFile file;
    QString reason;
    switch (privatefiles::openRegular(path, false, file, &reason)) {
    case privatefiles::OpenResult::missing:
        return problemOfFile(Problem::vanished, path);
    case privatefiles::OpenResult::notRegular:
        // The path is looked at again only to tell which kind of entry stopped the open.
        return problemOfFile(problemOfEntry(privatefiles::entryAt(path)), path);
    case privatefiles::OpenResult::failed: {
        OpenedRecording opened = problemOfFile(Problem::unreadable, path);
        opened.systemReason = reason;
        return opened;
    }
    case privatefiles::OpenResult::opened:
        break;
    }
    const privatefiles::EntryState before = privatefiles::entryOfOpen(file);
    // A file already over the limit is refused unread. The read below still caps itself, because
    // the file may grow in the meantime.
    if (before.size > maximumRecoveryFileBytes)
        return problemOfFile(Problem::tooLarge, path);
    // Never more than one byte beyond what a recording can hold.
    const QByteArray bytes =
        read ? read(file, maximumRecoveryFileBytes + 1) : file.read(maximumRecoveryFileBytes + 1);
    // A failed read reports the file's error text as the system reason.
    if (file.error() != QFileDevice::NoError) {
        OpenedRecording opened = problemOfFile(Problem::unreadable, path);
        opened.systemReason = file.errorString();
        return opened;
    }
    const privatefiles::EntryState after = privatefiles::entryOfOpen(file);
    const privatefiles::EntryState atPath = privatefiles::entryAt(path);
    // A file removed while it was read counts as vanished, not as changed.
    if (atPath.kind == privatefiles::EntryKind::none)
        return problemOfFile(Problem::vanished, path);
    // Any of these makes it changed: the open file's size or time differs from before, another
    // file now sits at the path, or the bytes read differ from the size seen first. For example, a
    // 1000-byte file that grows to 1010 during the read no longer matches before.size.
    if (after != before || !(atPath.id == after.id) || qint64(bytes.size()) != before.size)
        return problemOfFile(Problem::changed, path);
    OpenedRecording opened = openedRecordingOf(bytes, preferred);
    if (opened.problem != Problem::none)
        qCInfo(lcRecovery) << path << "has a problem in line" << opened.line << ":"
                           << int(opened.problem) << "after" << opened.samples.size() << "samples";
    return opened;
}

QString openingProblemText(const OpenedRecording& opened, const QString& path,
                           lang::Edition edition)
{
    const auto text = [edition](lang::TextId id) { return lang::text(id, edition); };
    const QString shown = QDir::toNativeSeparators(path);
    const QString line = QString::number(opened.line);
    QString message;
    // Problems of the whole file return at once; line problems break out so that the count of
    // samples read before the line can be added.
    switch (opened.problem) {
    case Problem::none:
        return {};
    case Problem::vanished:
        return text(lang::TXT_OPEN_VANISHED).arg(shown);
    case Problem::link:
        return text(lang::TXT_OPEN_LINK).arg(shown);
    case Problem::fifo:
        return text(lang::TXT_OPEN_FIFO).arg(shown);
    case Problem::device:
        return text(lang::TXT_OPEN_DEVICE).arg(shown);
    case Problem::folder:
        return text(lang::TXT_OPEN_FOLDER).arg(shown);
    case Problem::otherUser:
        return text(lang::TXT_OPEN_OTHER_USER).arg(shown);
    case Problem::notAFile:
        return text(lang::TXT_OPEN_NOT_A_FILE).arg(shown);
    case Problem::unreadable:
        return text(lang::TXT_OPEN_UNREADABLE).arg(shown, opened.systemReason);
    case Problem::tooLarge:
        return text(lang::TXT_OPEN_TOO_LARGE).arg(shown);
    case Problem::changed:
        return text(lang::TXT_OPEN_CHANGED).arg(shown);
    case Problem::noHeader:
        return text(lang::TXT_OPEN_NO_HEADER).arg(shown);
    case Problem::badLine:
        message = text(lang::TXT_OPEN_BAD_LINE).arg(shown, line);
        break;
    case Problem::lineTooLong:
        message = text(lang::TXT_OPEN_LINE_TOO_LONG).arg(shown, line);
        break;
    case Problem::invalidByte:
        message = text(lang::TXT_OPEN_INVALID_BYTE).arg(shown, line, codePageName(opened.codePage));
        break;
    case Problem::lineCut:
        message = text(lang::TXT_OPEN_LINE_CUT).arg(shown, line);
        break;
    case Problem::tooManyRows:
        message = text(lang::TXT_OPEN_TOO_MANY_ROWS)
                      .arg(shown, line, QString::number(model::SampleStore::capacity));
        break;
    }
    const int count = int(opened.samples.size());
    // Nothing is added when no samples came before the line; countedText picks the text for
    // exactly one sample.
    if (count > 0)
        message +=
            QLatin1Char(' ') + lang::countedText(lang::TXT_OPEN_SAMPLES_BEFORE,
                                                 lang::TXT_OPEN_SAMPLES_BEFORE_ONE, count, edition)
                                   .arg(count);
    return message;
}

int restoreSamples(model::SampleStore& store, const std::vector<CsvRow>& samples)
{
    int restored = 0;
    for (const CsvRow& sample : samples) {
        // Stops once the store is full, so the number returned can be less than samples.size().
        if (store.isFull())
            break;
        store.restoreSample(sample.value, sample.date, sample.time);
        ++restored;
    }
    return restored;
}

} // namespace output

/*
 * Turns an opened recording into the texts a viewer window shows, chooses the message shown after
 * opening, and takes a file path out of dropped data. recordingViewOf and openingMessage read the
 * same OpenedRecording: a view exists only when at least one sample was read, while the message
 * covers a file without samples or one whose reading stopped early.
 */
#include "recordingview.h"

#include "openedrecording.h"
#include "texts.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

std::optional<RecordingView> recordingViewOf(const output::OpenedRecording& opened,
                                             const QString& path, lang::Edition edition)
{
    // Without a sample there is no first or last date and time to show, so the caller gets no
    // view.
    if (opened.samples.empty())
        return std::nullopt;
    const auto text = [edition](lang::TextId id) { return lang::text(id, edition); };
    const QFileInfo file(path);
    const auto dateTime = [](const output::CsvRow& row) {
        return row.date + QLatin1Char(' ') + row.time;
    };
    RecordingView view;
    view.fileName = file.fileName();
    view.title = text(lang::TXT_VIEWER_TITLE).arg(view.fileName, text(lang::TXT_MAIN_TITLE));
    view.folder = QDir::toNativeSeparators(file.absolutePath());
    view.samples = QString::number(opened.samples.size());
    view.first = dateTime(opened.samples.front());
    view.last = dateTime(opened.samples.back());
    // A problem after some samples still gives a view; partly names the line from which the file
    // was not read.
    if (opened.problem != output::OpenedRecording::Problem::none)
        view.partly = text(lang::TXT_VIEWER_PARTLY).arg(opened.line);
    return view;
}

QString openingMessage(const output::OpenedRecording& opened, const QString& path,
                       lang::Edition edition)
{
    if (opened.problem == output::OpenedRecording::Problem::none && opened.samples.empty())
        return lang::text(lang::TXT_OPEN_NO_SAMPLES, edition).arg(QDir::toNativeSeparators(path));
    return output::openingProblemText(opened, path, edition);
}

QString droppedFile(const QMimeData& data)
{
    if (!data.hasUrls())
        return QString();
    const QList<QUrl> urls = data.urls();
    // Several URLs, or a single one that is not a local file, count as no file.
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return QString();
    return urls.first().toLocalFile();
}

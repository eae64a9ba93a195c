#pragma once

#include "edition.h"

#include <QString>

#include <optional>

class QMimeData;

namespace output {
struct OpenedRecording;
}

// What a viewer window shows of an opened recording besides its samples, in
// the edition's words.
struct RecordingView
{
    QString title;    // the file's name and the program's
    QString fileName; // without its folder
    QString folder;   // with the system's separators
    QString samples;  // how many samples were read
    QString first;    // date and time of the first sample, as the file holds them
    QString last;     // of the last sample
    // Empty when the whole file was read; else from which line it was not.
    QString partly;
};

// The view of an opened recording, or nothing when there is no sample to
// show (a problem before the first sample, or a file of a header alone).
std::optional<RecordingView> recordingViewOf(const output::OpenedRecording& opened,
                                             const QString& path, lang::Edition edition);

// What the user is told after opening: why the file could not be read
// (whole), or that it holds no sample; empty when it was read whole.
QString openingMessage(const output::OpenedRecording& opened, const QString& path,
                       lang::Edition edition);

// The path of the one local file that dropped data carries; empty unless it
// carries exactly one URL and that is a local file's.
QString droppedFile(const QMimeData& data);

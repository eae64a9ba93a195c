#pragma once

#include "edition.h"

#include <QString>
#include <QStringList>

namespace lang {

// Every text the user sees, by identifier. The table in texts.cpp holds the
// English, German and Turkish text of each; an edition without a text of its
// own shows the English one.
enum TextId {
    TXT_MAIN_TITLE,
    TXT_TOOLBAR_TITLE,
    TXT_BTN_EXPORT,
    TXT_BTN_SAVEAS,
    TXT_BTN_PRINT,
    TXT_TIP_EXPORT,
    TXT_TIP_SAVEAS,
    TXT_TIP_PRINT,
    TXT_TIP_MIN,
    TXT_TIP_CLOSE,
    TXT_STATUS_VELOCITY,
    TXT_STATUS_TEMPERATURE,
    TXT_STATUS_FLOW,
    TXT_STATUS_AREA,
    TXT_STATUS_MAXIMUM,
    TXT_STATUS_MINIMUM,
    TXT_STATUS_UNIT,
    TXT_GRAPH_TITLE,
    TXT_GRAPH_RANGE,
    TXT_GRAPH_START_TIME,
    TXT_GRAPH_COUNT,
    TXT_MSG_TITLE,
    TXT_REGISTRY_ERROR,
    TXT_NO_COM_PORT,
    TXT_PRINT_TITLE,
    TXT_PRINT_ERROR,
    TXT_EXPORT_DIALOG_TITLE,
    TXT_EXPORT_FILTER,
    TXT_REPORT_FILTER,
    TXT_REPORT_TITLE,
    TXT_REPORT_HEADER,
    TXT_EXPORT_HEADER, // seven column names, separated by tabs: use textList()
    // Names and descriptions for assistive technology, and the keyboard's messages.
    TXT_ACC_KEY_SETUP,
    TXT_ACC_KEY_UNIT_UP,
    TXT_ACC_KEY_UNIT_DOWN,
    TXT_ACC_KEY_HOLD_ZERO,
    TXT_ACC_KEY_FLOW_TEMP,
    TXT_ACC_KEY_POWER,
    TXT_ACC_EXPORT,
    TXT_ACC_SAVEAS,
    TXT_ACC_PRINT,
    TXT_ACC_MINIMISE,
    TXT_ACC_CLOSE,
    TXT_ACC_VELOCITY, // the channels' names, first letter capital
    TXT_ACC_TEMPERATURE,
    TXT_ACC_FLOW,
    TXT_ACC_AREA,
    TXT_ACC_MAXIMUM, // the status columns' names, as they follow a channel's name
    TXT_ACC_MINIMUM,
    TXT_ACC_UNIT,
    TXT_ACC_FIELD,            // %1 channel, %2 column: the name of a status field
    TXT_ACC_PLOTTED,          // description of a channel's check box
    TXT_ACC_RANGE,            // the range selector
    TXT_ACC_START_TIME,       // the start-time field
    TXT_ACC_COUNT,            // the sample-count field
    TXT_ACC_SCROLL,           // the graph's scroll bar
    TXT_ACC_GRAPH,            // the plot area
    TXT_ACC_STATUS,           // the status strip as a whole
    TXT_RANGE_REFUSED,        // %1 the typed text, %2 the ranges to choose from
    TXT_ACC_METER,            // the meter's display as a whole
    TXT_ACC_READ_VELOCITY,    // %1 number, %2 unit (with " times 10" where shown)
    TXT_ACC_READ_TEMPERATURE, // %1 number, %2 unit
    TXT_ACC_READ_FLOW,        // %1 number, %2 unit
    TXT_ACC_READ_AREA,        // %1 number in square metres
    TXT_ACC_READ_AVERAGE,     // %1 what is averaged, %2 the upper and %3 the lower number with unit
    TXT_ACC_READ_TIMES,       // %1 the multiplier (10, 100)
    TXT_ACC_READ_HOLD,
    TXT_ACC_READ_MAX,
    TXT_ACC_READ_MIN,
    TXT_ACC_READ_OFFLINE,
    TXT_ACC_READ_WAITING,     // before the first frame
    TXT_ACC_GRAPH_EMPTY,      // description of the graph with nothing to show
    TXT_ACC_GRAPH_VIEW,       // %1 first, %2 last sample shown, %3 of all, %4 from time, %5 to time
    TXT_ACC_GRAPH_CHANNELS,   // %1 the channels drawn
    TXT_ACC_GRAPH_NONE,       // no channel drawn
    TXT_ACC_GRAPH_LAST,       // %1 the last values shown
    TXT_ACC_GRAPH_FULL_SCALE, // %1 the value at the top edge
    TXT_SAVE_QUESTION,
    // The Save dialogs: the report's title (the export's is TXT_EXPORT_DIALOG_TITLE)
    // and the names they propose, without the extension, which the dialog adds.
    TXT_REPORT_DIALOG_TITLE,
    TXT_EXPORT_PROPOSED_NAME,
    TXT_REPORT_PROPOSED_NAME,
    // PRINT with no printer set up on the computer.
    TXT_NO_PRINTER,
    // The About box and the port in the status strip.
    TXT_ABOUT_TITLE,
    TXT_ABOUT_TEXT, // %1 the device, %2 the version, %3 the port, %4 the recovery file
    TXT_ABOUT_NO_PORT,
    TXT_ABOUT_NO_RECOVERY_FILE,
    TXT_TIP_PORT, // %1 the port, or TXT_ABOUT_NO_PORT
    // Messages of this program's own: %1 and %2 are filled in by the caller.
    TXT_PORT_OPEN_ERROR,  // %1 port, %2 the system's reason
    TXT_PORT_ACCESS_HINT, // added to TXT_PORT_OPEN_ERROR when access was denied
    TXT_PORT_IS_TERMINAL, // TXT_PORT_OPEN_ERROR's reason: a terminal another program uses
    TXT_FILE_WRITE_ERROR, // %1 file name, %2 the system's reason
    TXT_FILE_NOT_A_FILE,  // %1 the name of a pipe or socket chosen to save onto
    TXT_STORE_FULL,       // %1 the number of samples
    // Frames the link could not prove whole and did not record, in the strip.
    TXT_UNPROVEN_FRAMES,     // %1 frames since the start
    TXT_UNPROVEN_FRAMES_ONE, // the same for 1 frame (see countedText)
    TXT_UNPROVEN_FRAMES_TIP, // why, and what the log says
    // The recovery of a recording that was not saved.
    TXT_RECOVERY_QUESTION,    // %1 samples, %2 date and %3 time of the first sample
    TXT_RECOVERY_KEPT,        // %1 the file the recording is kept in
    TXT_RECOVERY_PARTLY_READ, // %1 samples read, %2 the file kept whole
    TXT_RECOVERY_OTHER_KIND,  // %1 the file found where the recovery file belongs
    TXT_RECOVERY_UNREADABLE,  // %1 file, %2 the system's reason
    TXT_RECOVERY_NOT_RENAMED, // %1 file, %2 the system's reason
    TXT_RECOVERY_UNPROTECTED, // %1 the reason: the system's, or TXT_RECOVERY_NO_FILE
    TXT_RECOVERY_NO_FILE,     // %1 the folder of the recovery files
    TXT_RECOVERY_BEHIND,      // the disk is too slow for the recovery file for now
    // The singular forms of texts above that count (see countedText).
    TXT_RECOVERY_QUESTION_ONE,    // TXT_RECOVERY_QUESTION for 1 sample
    TXT_RECOVERY_PARTLY_READ_ONE, // TXT_RECOVERY_PARTLY_READ for 1 sample
    // Added to the recovery question when it applies.
    TXT_RECOVERY_LINES_LEFT_OUT,     // %1 lines after the samples that could not be read
    TXT_RECOVERY_LINES_LEFT_OUT_ONE, // the same for 1 line
    TXT_RECOVERY_LOCKED_ELSEWHERE,   // %1 the computer whose program holds the file
    TXT_RECOVERY_READ_ONLY,          // %1 the folder that cannot be written
    TXT_RECOVERY_LOCK_NOT_READ,      // %1 the lock file beside it that is no lock
    TXT_RECOVERY_OTHER_NAMES,        // the file has other names too (hard links)
    // Reasons for TXT_RECOVERY_UNPROTECTED: the data folder is not the program's own.
    TXT_RECOVERY_FOLDER_LINK,    // %1 the folder, a link
    TXT_RECOVERY_FOLDER_FOREIGN, // %1 the folder, another user's
    // A save refused because the path is a recovery file's.
    TXT_SAVE_ONTO_RECOVERY, // %1 the path chosen
    // After one recording was given back: how many more wait for the next start.
    TXT_RECOVERY_MORE_WAITING,     // %1 recordings, %2 their folder
    TXT_RECOVERY_MORE_WAITING_ONE, // the same for 1 recording
    // After one recording was given back: a further one is kept aside as a
    // file of its own either way; the question is whether to show it.
    TXT_RECOVERY_FURTHER,     // %1 samples, %2 date and %3 time of the first sample
    TXT_RECOVERY_FURTHER_ONE, // the same for 1 sample
    // A recording opened to be looked at again: why it could not be read
    // (whole). %1 is the file, %2 the number of a line (the header is line 1).
    TXT_OPEN_VANISHED,       // %1
    TXT_OPEN_LINK,           // %1
    TXT_OPEN_FIFO,           // %1
    TXT_OPEN_DEVICE,         // %1
    TXT_OPEN_FOLDER,         // %1
    TXT_OPEN_OTHER_USER,     // %1
    TXT_OPEN_NOT_A_FILE,     // %1, a socket or the like
    TXT_OPEN_UNREADABLE,     // %1, %2 the system's reason
    TXT_OPEN_TOO_LARGE,      // %1
    TXT_OPEN_CHANGED,        // %1
    TXT_OPEN_NO_HEADER,      // %1
    TXT_OPEN_BAD_LINE,       // %1, %2
    TXT_OPEN_LINE_TOO_LONG,  // %1, %2
    TXT_OPEN_INVALID_BYTE,   // %1, %2, %3 the code page's name
    TXT_OPEN_LINE_CUT,       // %1, %2
    TXT_OPEN_TOO_MANY_ROWS,  // %1, %2, %3 the most samples a recording holds
    TXT_OPEN_SAMPLES_BEFORE, // added to a line's text: %1 samples read before it
    TXT_OPEN_SAMPLES_BEFORE_ONE,
    // The statistics of a stretch of samples, as copied for a spreadsheet.
    TXT_STATS_HEADER, // six column names, separated by tabs: use textList()
    TXT_STATS_DURATION,
    TXT_STATS_NOT_COVERED,
    // The graph's read-out beside its cursor and the panel of a chosen stretch.
    TXT_READOUT_SAMPLE, // %1 the sample's number
    TXT_ACC_READOUT,    // %1 the sample's number, %2 its date and time, %3 its values
    TXT_STATS_SAMPLES,  // %1 samples in the stretch, %2 the first, %3 the last
    TXT_ACC_STATS,      // the panel of a chosen stretch
    // Opening a recording to look at it in a window of its own.
    TXT_BTN_OPEN,          // the toolbar button's word
    TXT_TIP_OPEN,          // its tooltip
    TXT_ACC_OPEN,          // its name for assistive technology
    TXT_OPEN_DIALOG_TITLE, // the Open dialog
    TXT_OPEN_FILTER,       // its filters, as Qt writes them: "description (patterns)"
    TXT_OPEN_ALL_FILES,
    TXT_OPEN_NO_SAMPLES,   // %1 the file: its header is good, but no sample follows
    TXT_VIEWER_TITLE,      // %1 the file's name, %2 the program's (TXT_MAIN_TITLE)
    TXT_VIEWER_FILE,       // the captions of the viewer's column about the file
    TXT_VIEWER_FOLDER,
    TXT_VIEWER_SAMPLES,
    TXT_VIEWER_FIRST,      // the first sample's date and time
    TXT_VIEWER_LAST,       // the last sample's date and time
    TXT_VIEWER_PARTLY,     // %1 the first line that could not be read
    TXT_COUNT
};

// The text of the built edition.
QString text(TextId id);
QString text(TextId id, Edition edition);

// The text that counts `count` things: one when count is 1, else many (the
// editions' languages have no other plural forms). %1 stays for the count.
QString countedText(TextId many, TextId one, int count, Edition edition);

// A text that holds several fields separated by tabs (TXT_EXPORT_HEADER).
QStringList textList(TextId id);
QStringList textList(TextId id, Edition edition);

// The identifier's name as written above ("TXT_MAIN_TITLE"), for messages of tests.
const char* textIdName(TextId id);

} // namespace lang

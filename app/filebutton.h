#pragma once

#include "texts.h"
#include "toolbarpictures.h"

#include <QKeySequence>

#include <array>

// What the toolbar's file buttons start.
enum class FileAction {
    openRecording, // a recording the user chooses, opened in a window of its own
    exportCsv,     // the comma-separated export
    saveReport,    // the sample report file
    printGraph,    // the graph window on the default printer
};

// One file button of the toolbar: a row of fileButtons. Its file's title,
// filter and writer are the action's own.
struct FileButton
{
    // What a press does while the store holds no sample.
    enum class WhenEmpty {
        runs,        // the picture goes back to normal and the action runs
        showsNormal, // the picture goes back to normal, nothing runs
        nothing,     // nothing at all: the hover picture stays
    };

    FileAction action;
    const char* name;  // the button's object name
    lang::TextId word; // drawn on its pictures
    lang::TextId tip;
    lang::TextId accessibleName;
    ToolbarPictures::Number normal;
    ToolbarPictures::Number hover;
    // The desktop's key for it where the desktop has one (UnknownKey: none),
    // else usualKeys.
    QKeySequence::StandardKey desktopKeys;
    QKeyCombination usualKeys;
    WhenEmpty whenEmpty;
};

// The file buttons, left to right, which is also their focus order.
inline constexpr std::array<FileButton, 4> fileButtons{{
    {FileAction::openRecording, "open", lang::TXT_BTN_OPEN, lang::TXT_TIP_OPEN, lang::TXT_ACC_OPEN,
     ToolbarPictures::OpenNormal, ToolbarPictures::OpenHover, QKeySequence::Open,
     Qt::CTRL | Qt::Key_O, FileButton::WhenEmpty::runs},
    {FileAction::exportCsv, "export", lang::TXT_BTN_EXPORT, lang::TXT_TIP_EXPORT,
     lang::TXT_ACC_EXPORT, ToolbarPictures::ExportNormal, ToolbarPictures::ExportHover,
     QKeySequence::UnknownKey, Qt::CTRL | Qt::Key_E, FileButton::WhenEmpty::showsNormal},
    {FileAction::saveReport, "saveas", lang::TXT_BTN_SAVEAS, lang::TXT_TIP_SAVEAS,
     lang::TXT_ACC_SAVEAS, ToolbarPictures::SaveAsNormal, ToolbarPictures::SaveAsHover,
     QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S, FileButton::WhenEmpty::nothing},
    {FileAction::printGraph, "toolprint", lang::TXT_BTN_PRINT, lang::TXT_TIP_PRINT,
     lang::TXT_ACC_PRINT, ToolbarPictures::PrintNormal, ToolbarPictures::PrintHover,
     QKeySequence::Print, Qt::CTRL | Qt::Key_P, FileButton::WhenEmpty::runs},
}};

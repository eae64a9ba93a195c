#pragma once

#include "chosenfile.h"
#include "csvexport.h"
#include "outputformat.h"
#include "samplereport.h"
#include "texts.h"

#include <QKeySequence>

#include <algorithm>

// One file button of the toolbar: a row of fileButtons. A new output format
// is a row of kind save, its texts and its writer.
struct FileButton
{
    enum class Kind {
        open,  // a recording the user chooses, opened in a window of its own
        save,  // the samples written to a file the user names, by save
        print, // the graph window on the default printer
    };
    // What a press does while the store holds no sample.
    enum class WhenEmpty {
        runs,        // the picture goes back to normal and the action runs
        showsNormal, // the picture goes back to normal, nothing runs
        nothing,     // nothing at all: the hover picture stays
    };
    // A save row's writer: asks for the file through the dialog (its title,
    // filter and proposed name are the writer's own) and writes the store's
    // samples into it.
    using Save = output::OutputResult (*)(const model::SampleStore& store,
                                          output::SaveDialog& dialog, model::Clock& clock,
                                          const output::OutputFormat& format);

    Kind kind;
    Save save;         // save rows only
    const char* name;  // the button's object name
    lang::TextId word; // drawn on its pictures
    lang::TextId tip;
    lang::TextId accessibleName;
    // Its pictures' numbers in the toolbar's image list.
    int normal;
    int hover;
    // The desktop's key for it where the desktop has one (UnknownKey: none),
    // else usualKeys.
    QKeySequence::StandardKey desktopKeys;
    QKeyCombination usualKeys;
    WhenEmpty whenEmpty;
};

// The file buttons, left to right, which is also their focus order.
inline constexpr FileButton fileButtons[] = {
    {FileButton::Kind::open, nullptr, "open", lang::TXT_BTN_OPEN, lang::TXT_TIP_OPEN,
     lang::TXT_ACC_OPEN, 14, 13, QKeySequence::Open, Qt::CTRL | Qt::Key_O,
     FileButton::WhenEmpty::runs},
    {FileButton::Kind::save,
     [](const model::SampleStore& store, output::SaveDialog& dialog, model::Clock&,
        const output::OutputFormat& format) { return output::exportCsv(store, dialog, format); },
     "export", lang::TXT_BTN_EXPORT, lang::TXT_TIP_EXPORT, lang::TXT_ACC_EXPORT, 4, 3,
     QKeySequence::UnknownKey, Qt::CTRL | Qt::Key_E, FileButton::WhenEmpty::showsNormal},
    {FileButton::Kind::save, output::saveReport, "saveas", lang::TXT_BTN_SAVEAS,
     lang::TXT_TIP_SAVEAS, lang::TXT_ACC_SAVEAS, 12, 11, QKeySequence::SaveAs,
     Qt::CTRL | Qt::SHIFT | Qt::Key_S, FileButton::WhenEmpty::nothing},
    {FileButton::Kind::print, nullptr, "toolprint", lang::TXT_BTN_PRINT, lang::TXT_TIP_PRINT,
     lang::TXT_ACC_PRINT, 10, 9, QKeySequence::Print, Qt::CTRL | Qt::Key_P,
     FileButton::WhenEmpty::runs},
};

// How many numbers the image list has: one past the highest a row uses.
constexpr int imageListLength()
{
    int length = 0;
    for (const FileButton& file : fileButtons)
        length = std::max({length, file.normal + 1, file.hover + 1});
    return length;
}

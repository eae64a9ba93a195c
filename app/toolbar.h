#pragma once

#include "edition.h"
#include "filebutton.h"
#include "toolbarpictures.h"

#include <QKeySequence>
#include <QList>
#include <QWidget>

namespace model {
class SampleStore;
}

class PictureButton;

// A key that presses a toolbar button, from anywhere in the main window.
struct ToolbarShortcut
{
    const char* button; // the button's object name
    QKeySequence keys;
};

// The toolbar's keys on this desktop: each file button's (fileButtons: the
// desktop's key for Open opens a recording, Ctrl+E exports, the desktop's
// keys for Save As and Print save the report and print), then the desktop's
// key for Quit and Ctrl+Q, which close the window.
QList<ToolbarShortcut> toolbarShortcuts();

// What the toolbar's buttons start; the main window implements it. Each call
// runs to completion inside the click; the receiver thread goes on taking
// frames meanwhile, and the recording shows them once the call returns.
class ToolbarActions
{
public:
    virtual ~ToolbarActions() = default;
    // The action of a file button (a row of fileButtons); printing returns
    // once printed or once the failure is reported.
    virtual void runFileAction(const FileButton& file) = 0;
    virtual void minimiseMainWindow() = 0;
    virtual void closeMainWindow() = 0;
};

// The strip across the top of the main window: the background band with the
// edition's title, the file buttons (fileButtons: open, export, saveas and
// toolprint), and toolmin and toolclose. A press with any mouse button on the
// background (not on a button) drags the main window. 71 px high, as wide as
// given.
class Toolbar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int toolbarHeight = 71; // px

    // width: the main window's outer width. store and actions must outlive the toolbar.
    Toolbar(const model::SampleStore& store, ToolbarActions& actions, int width,
            lang::Edition edition = lang::builtEdition(), QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void fileClicked(PictureButton& button, const FileButton& file);

    const model::SampleStore& m_store;
    ToolbarActions& m_actions;
    const ToolbarPictures m_pictures;
};

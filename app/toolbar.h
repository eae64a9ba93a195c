#pragma once

#include "edition.h"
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

// The toolbar's keys on this desktop: the desktop's key for Open opens a
// recording, Ctrl+E exports, the desktop's keys for
// Save As and Print save the report and print, its key for Quit and Ctrl+Q
// close the window.
QList<ToolbarShortcut> toolbarShortcuts();

// What the toolbar's buttons start; the main window implements it. Each call
// runs to completion inside the click; the receiver thread goes on taking
// frames meanwhile, and the recording shows them once the call returns.
class ToolbarActions
{
public:
    virtual ~ToolbarActions() = default;
    // A recording chosen by the user, opened to be looked at in a window of
    // its own.
    virtual void openRecording() = 0;
    // The comma-separated export.
    virtual void exportCsv() = 0;
    // The sample report file.
    virtual void saveReport() = 0;
    // Prints the graph window; returns once printed or once the failure is
    // reported.
    virtual void printGraph() = 0;
    virtual void minimiseMainWindow() = 0;
    virtual void closeMainWindow() = 0;
};

// The strip across the top of the main window: the background band with the
// edition's title, the picture buttons open, export, saveas and toolprint, and
// toolmin and toolclose. A press with any mouse button on the background (not
// on a button) drags the main window. 71 px high, as wide as given.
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
    void openClicked();
    void exportClicked();
    void saveAsClicked();
    void printClicked();

    const model::SampleStore& m_store;
    ToolbarActions& m_actions;
    const ToolbarPictures m_pictures;
    PictureButton* m_open = nullptr;
    PictureButton* m_export = nullptr;
    PictureButton* m_saveAs = nullptr;
    PictureButton* m_print = nullptr;
};

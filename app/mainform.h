#pragma once

#include "chosenfile.h"
#include "edition.h"
#include "outputformat.h"
#include "refusingsavedialog.h"
#include "toolbar.h"

#include <QWidget>

#include <functional>

class MessageSink;
class RecordingViewer;
class StatusFrm;
class TableShow;
class YesNoQuestion;

namespace graph {
class FrmGraphShow;
class GraphPrinter;
struct GraphSettings;
} // namespace graph

namespace meterlink {
class MeterLink;
}

namespace model {
class Clock;
class Recording;
class SampleStore;
} // namespace model

namespace output {
class OpenDialog;
class SaveDialog;
} // namespace output

// The platform pieces the main window works through.
struct MainFormServices
{
    model::Clock& clock;
    MessageSink& messages;
    YesNoQuestion& questions;
    output::SaveDialog& saveDialog;
    output::OpenDialog& openDialog;
    graph::GraphPrinter& printer;
    // The edition, the code page and the user's decimal separator, for the
    // panels' numbers and the files.
    output::OutputFormat format;
    // The paths no report or export may be saved to (the recovery files'); a
    // save there is refused with a message. Empty: none.
    std::function<bool(const QString& path)> isReservedPath = {};
    // The file the recording is kept in while it is made, for the About box;
    // empty, or not given: none (the recording is in memory only).
    std::function<QString()> recoveryPath = {};
};

// The one top-level window: borderless, 917 x 669 px, holding the toolbar,
// the meter display panel, the status strip and the real-time graph. It lays
// the panels out and wires them: they follow the recording's signals, the
// status strip's check boxes reach the graph, and the keys reach the link.
// The toolbar's buttons act on the window itself, which writes the files
// while the link goes on receiving on its own thread. A recording opened
// from a file (OPEN, the desktop's Open key, or a file dropped on the
// window) is shown in a viewer window of its own, which the main window
// owns and closes with itself.
class MainForm : public QWidget, public ToolbarActions
{
    Q_OBJECT
public:
    // The panels show what the recording holds already (a recording given
    // back at start) and follow it from then on.
    MainForm(model::Recording& recording, graph::GraphSettings& settings,
             meterlink::MeterLink& link, const MainFormServices& services,
             QWidget* parent = nullptr);
    ~MainForm() override;

    // Places the window in the middle of the available area of its screen,
    // inside it.
    void centreOnScreen();

    // ToolbarActions.
    void runFileAction(const FileButton& file) override;
    void minimiseMainWindow() override;
    void closeMainWindow() override;

    // The actions of the open and print buttons, as the toolbar starts them
    // (the save buttons' are their rows' writers).
    void openRecording();
    // Prints the graph window; returns once printed or once the failure is
    // reported.
    void printGraph();

    // The About box: the program's version and edition, the port in use and
    // the recovery file. F1 (the desktop's help key) shows it.
    void showAbout();

    // Reads the recording at path, never writing it, and shows its samples
    // in a new viewer window: the viewer, or null when there is no sample to
    // show. A file that could not be read whole is told through the messages
    // after its viewer is shown. The live recording is not touched.
    RecordingViewer* openRecordingFile(const QString& path);
    // The viewers open now, oldest first.
    QList<RecordingViewer*> viewers() const;

    Toolbar* toolbar() const { return m_toolbar; }
    TableShow* tableshow() const { return m_tableshow; }
    StatusFrm* statusfrm() const { return m_statusfrm; }
    graph::FrmGraphShow* frmgraphshow() const { return m_graph; }

signals:
    // The close ended as the user wanted: the samples were saved, the user
    // chose not to save them, or there were too few to ask about. Not emitted
    // when a save after Yes failed or was cancelled: the window then stays.
    void recordingSettled();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // One local file dragged onto the window is taken; anything else is not.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The samples written by `save` where the user chooses; a failure is
    // told to the user.
    output::OutputResult saveWith(FileButton::Save save);
    // The port in use, or that none is open, in the edition's words.
    QString portText() const;

    const model::SampleStore& m_store;
    meterlink::MeterLink& m_link;
    MainFormServices m_services;
    RefusingSaveDialog m_saveDialog; // the services' dialog, refusing the reserved paths
    const lang::Edition m_edition;
    bool m_closing = false; // the question or the save of a close is open
    bool m_closed = false;  // the close was settled

    Toolbar* m_toolbar = nullptr;
    TableShow* m_tableshow = nullptr;
    StatusFrm* m_statusfrm = nullptr;
    graph::FrmGraphShow* m_graph = nullptr;
};

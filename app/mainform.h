#pragma once

#include "acquisition.h"
#include "edition.h"
#include "toolbar.h"

#include <QWidget>

class MessageSink;
class StatusFrm;
class TableShow;
class YesNoQuestion;

namespace graph {
class FrmGraphShow;
class GraphPrinter;
struct GraphSettings;
} // namespace graph

namespace meterlink {
class SerialControl;
}

namespace model {
class Clock;
class SampleStore;
} // namespace model

namespace output {
class SaveDialog;
}

// The platform pieces the main window works through.
struct MainFormServices
{
    model::Clock& clock;
    MessageSink& messages;
    YesNoQuestion& questions;
    output::SaveDialog& saveDialog;
    graph::GraphPrinter& printer;
    QChar decimalSeparator;
};

// The one top-level window: borderless, 917 x 669 px, holding the toolbar,
// the meter display panel, the status strip and the real-time graph. It is
// the consumer of every accepted frame and the target of the toolbar.
class MainForm : public QWidget, public meterlink::FrameConsumer, public ToolbarActions
{
    Q_OBJECT
public:
    MainForm(model::SampleStore& store, graph::GraphSettings& settings,
             meterlink::Acquisition& acquisition, meterlink::SerialControl& port,
             const MainFormServices& services, lang::Edition edition = lang::builtEdition(),
             QWidget* parent = nullptr);
    ~MainForm() override;

    // Places the window in the middle of its screen.
    void centreOnScreen();

    // Shows what the store already holds when the window is made: a
    // recording given back at start.
    void showRecording();

    // FrameConsumer: the panels' parts of an accepted frame, in this order.
    void showFrame(const meterlink::MeterFrame& frame) override;
    void showExtremes() override;
    void graphnewdata() override;
    void showOffline() override;

    // ToolbarActions.
    void exportCsv() override;
    void saveReport() override;
    void printGraph() override;
    void resyncReception() override;
    void minimiseMainWindow() override;
    void closeMainWindow() override;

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

private:
    model::SampleStore& m_store;
    graph::GraphSettings& m_settings;
    meterlink::Acquisition& m_acquisition;
    MainFormServices m_services;
    const lang::Edition m_edition;
    bool m_storeFullShown = false;
    bool m_closing = false; // the question or the save of a close is open
    bool m_closed = false;  // the close was settled

    Toolbar* m_toolbar = nullptr;
    TableShow* m_tableshow = nullptr;
    StatusFrm* m_statusfrm = nullptr;
    graph::FrmGraphShow* m_graph = nullptr;
};

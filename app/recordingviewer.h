#pragma once

#include "csvrecord.h"
#include "graphsettings.h"
#include "outputformat.h"
#include "recordingview.h"
#include "samplestore.h"
#include "statusmodel.h"

#include <QWidget>

#include <vector>

class MessageSink;
class StatusFrm;

namespace graph {
class FrmGraphShow;
class GraphPrinter;
} // namespace graph

namespace model {
class Clock;
}

// A recording opened from a file, in a window of its own: a column about
// the file, the graph over a store of its own that holds the file's samples
// (their dates and times the texts of the file), and the status strip with
// its check boxes and the recording's extremes, without the PC's clock.
// 917 x 598 px. Nothing here writes a file or touches the live recording;
// closing the window asks nothing and deletes it.
class RecordingViewer : public QWidget
{
    Q_OBJECT
public:
    // clock: read by nothing but kept by the store and the strip; printer and
    // messages: the graph's. All must outlive the window.
    RecordingViewer(const RecordingView& view, const std::vector<output::CsvRow>& samples,
                    model::Clock& clock, graph::GraphPrinter& printer, MessageSink& messages,
                    const output::OutputFormat& format, QWidget* parent = nullptr);
    // The panels go before the store they show.
    ~RecordingViewer() override;

    const model::SampleStore& store() const { return m_store; }
    graph::FrmGraphShow* frmgraphshow() const { return m_graph; }
    StatusFrm* statusfrm() const { return m_statusfrm; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildFileColumn(const RecordingView& view, lang::Edition edition);

    model::SampleStore m_store;
    graph::GraphSettings m_settings;
    model::StatusModel m_status;
    graph::FrmGraphShow* m_graph = nullptr;
    StatusFrm* m_statusfrm = nullptr;
};

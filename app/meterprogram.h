#pragma once

#include "graphsettings.h"
#include "meterlink.h"
#include "outputformat.h"
#include "recording.h"
#include "recordingguard.h"
#include "samplestore.h"
#include "serialcontrol.h"

#include <QString>

#include <memory>

class MainForm;
class MessageSink;
class YesNoQuestion;

namespace graph {
class GraphPrinter;
}

namespace meterlink {
class PortLookup;
}

namespace model {
class Clock;
}

namespace output {
class DiskSync;
class OpenDialog;
class SaveDialog;
} // namespace output

// The program, assembled in this one place: the store, the recording over it,
// the link on the meter's port, the recording guard that keeps the recording
// in a recovery file, the graph settings and, once opened, the main window.
// It wires them and keeps their order at start and at the end:
//
//   startUp     before any window: a recording a previous run left is
//               offered back; from then on every sample is kept (the
//               recording tells the guard before the panels).
//   openWindow  the window over the recording, its status strip following
//               the guard; further recordings found at start that the user
//               asked to see open in viewers once it shows.
//   startLink   last, the port.
//   finish      at the end (terminate, for a signal): reception stops and the
//               frames it took are stored, the recovery file is drained and
//               forced to the disk, then the port closes.
//
// The parts the platform or a test chooses come in as Parts; the window
// is optional, so a run without a display builds the same program.
class MeterProgram
{
public:
    struct Parts
    {
        model::Clock& clock;
        // The edition, the code page and the user's decimal separator.
        output::OutputFormat format;
        // Where the recovery files live (the user's data folder).
        QString dataFolder;
        YesNoQuestion& questions;
        MessageSink& messages;
        output::DiskSync& disk;
        // The meter's port; the system's when not given.
        std::unique_ptr<meterlink::SerialControl> port = {};
    };

    explicit MeterProgram(Parts parts);
    // finish().
    ~MeterProgram();
    MeterProgram(const MeterProgram&) = delete;
    MeterProgram& operator=(const MeterProgram&) = delete;

    // Before any window: the recovery question, then the recording takes what
    // it gave back. False when a signal ended the program meanwhile.
    bool startUp();

    // The main window over the recording (not shown yet), its strip told
    // when the recording stops being protected or the disk falls behind, and
    // a settled recording's file removed. Once.
    MainForm& openWindow(output::SaveDialog& saveDialog, output::OpenDialog& openDialog,
                         graph::GraphPrinter& printer);

    // The last step of start-up: the meter's port found, opened and watched
    // (the lookup must outlive the program). A failure is shown through the
    // messages and returns false; the program then ends.
    bool startLink(const meterlink::PortLookup& lookup);

    // The run ends: reception stops and its frames are stored, the recovery
    // file is settled or kept (see RecordingGuard::finish), then the port
    // closes. Again: nothing.
    void finish();
    // A signal ends the program: as finish, but the recovery file is kept
    // whatever it holds and no question is answered any more.
    void terminate();

    const output::OutputFormat& format() const { return m_format; }
    model::SampleStore& store() { return m_store; }
    graph::GraphSettings& settings() { return m_settings; }
    model::Recording& recording() { return m_recording; }
    meterlink::MeterLink& link() { return m_link; }
    RecordingGuard& guard() { return m_guard; }
    // Null before openWindow.
    MainForm* window() { return m_window.get(); }

private:
    model::Clock& m_clock;
    const output::OutputFormat m_format;
    YesNoQuestion& m_questions;
    MessageSink& m_messages;
    model::SampleStore m_store;
    graph::GraphSettings m_settings;
    model::Recording m_recording;
    meterlink::MeterLink m_link;
    RecordingGuard m_guard;
    std::unique_ptr<MainForm> m_window;
};

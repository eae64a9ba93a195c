#pragma once

#include "clock.h"
#include "disksync.h"
#include "messageboxsink.h"
#include "meterprogram.h"
#include "qtopendialog.h"
#include "qtsavedialog.h"
#include "systemgraphprinter.h"

#include <memory>

class MainForm;

namespace meterlink {
class PortLookup;
}

namespace model {
class UserFormats;
}

// What the system gives the program: the user's formats, read once, and the
// clock that follows them; message boxes, the Save and Open dialogs and the
// printer; the disk's syncs; the user's data folder; and the meter's port
// lookup. The one place that chooses them for the platform. Built after the
// application.
class SystemParts
{
public:
    SystemParts();
    ~SystemParts();
    SystemParts(const SystemParts&) = delete;
    SystemParts& operator=(const SystemParts&) = delete;

    // The program's parts, the system's port control with them.
    MeterProgram::Parts programParts();

    // The program's window: the boxes and the dialogs belong to it; it is
    // centred on the screen and shown.
    void show(MainForm& window);

    output::SaveDialog& saveDialog() { return m_saveDialog; }
    output::OpenDialog& openDialog() { return m_openDialog; }
    graph::GraphPrinter& printer() { return m_printer; }
    const meterlink::PortLookup& portLookup() const { return *m_lookup; }

private:
    std::unique_ptr<const model::UserFormats> m_formats;
    model::SystemClock m_clock;
    MessageBoxSink m_messages;
    QtSaveDialog m_saveDialog;
    QtOpenDialog m_openDialog;
    graph::SystemGraphPrinter m_printer;
    output::SystemDiskSync m_disk;
    std::unique_ptr<const meterlink::PortLookup> m_lookup;
};

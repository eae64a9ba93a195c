#include "clock.h"
#include "graphsettings.h"
#include "mainform.h"
#include "messageboxsink.h"
#include "meterlink.h"
#include "portlookup.h"
#include "qtsavedialog.h"
#include "qtserialcontrol.h"
#include "recording.h"
#include "samplestore.h"
#include "startup.h"
#include "systemgraphprinter.h"
#include "userformats.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    // The user's formats are read once: the clock's texts, the numbers and the
    // files follow them for the whole run.
    const model::LocaleFormats formats;
    model::SystemClock clock(formats);

    // The store and the graph settings first, before any panel exists.
    model::SampleStore store(clock);
    store.initialiseStore();
    graph::GraphSettings settings;

    // The sample path: port -> link -> recording -> panels.
    meterlink::MeterLink link(std::make_unique<meterlink::QtSerialControl>());
    model::Recording recording(store);
    QObject::connect(&link, &meterlink::MeterLink::frameReceived, &recording,
                     &model::Recording::takeFrame);
    QObject::connect(&recording, &model::Recording::storeFull, &link,
                     [&link] { link.setAccepting(false); });

    MessageBoxSink messages;
    QtSaveDialog saveDialog;
    graph::SystemGraphPrinter printer;
    const MainFormServices services{
        clock,      messages, messages,
        saveDialog, printer,  output::OutputFormat::of(lang::builtEdition(), formats)};
    MainForm mainform(store, recording, settings, link, services);
    messages.setParent(&mainform);
    saveDialog.setParent(&mainform);
    mainform.centreOnScreen();
    mainform.show();

    // Last, the link: a failure is shown over the panels and ends the program.
#ifdef Q_OS_WIN
    const meterlink::RegistryPortLookup lookup;
#else
    const meterlink::SysfsPortLookup lookup(QString::fromLocal8Bit(qgetenv("METER_PORT")));
#endif
    if (!startLink(lookup, link, messages))
        return 1;

    const int result = app.exec();
    link.shutdown();
    return result;
}

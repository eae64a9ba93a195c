#include "acquisition.h"
#include "clock.h"
#include "graphsettings.h"
#include "mainform.h"
#include "messageboxsink.h"
#include "portlookup.h"
#include "portwatcher.h"
#include "qtsavedialog.h"
#include "qtserialcontrol.h"
#include "samplestore.h"
#include "startup.h"
#include "systemgraphprinter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    // The store and the graph settings first, before any panel exists.
    model::SystemClock clock;
    model::SampleStore store(clock);
    store.initialiseStore();
    graph::GraphSettings settings;

    meterlink::QtSerialControl port;
    meterlink::Acquisition acquisition(port, store);

    MessageBoxSink messages;
    QtSaveDialog saveDialog;
    graph::SystemGraphPrinter printer;
    const MainFormServices services{clock,      messages, messages,
                                    saveDialog, printer,  model::systemDecimalSeparator()};
    MainForm mainform(store, settings, acquisition, port, services);
    messages.setParent(&mainform);
    saveDialog.setParent(&mainform);
    acquisition.setConsumer(&mainform);
    mainform.centreOnScreen();
    mainform.show();

    // Last, the link: a failure is shown over the panels and ends the program.
#ifdef Q_OS_WIN
    const meterlink::RegistryPortLookup lookup;
#else
    const meterlink::SysfsPortLookup lookup(QString::fromLocal8Bit(qgetenv("METER_PORT")));
#endif
    meterlink::PortLookupResult found;
    if (!startLink(lookup, acquisition, messages, &found))
        return 1;
    // A bridge that is unplugged is looked for again and reopened.
    meterlink::PortWatcher watcher(acquisition, port, lookup, found);

    const int result = app.exec();
    watcher.stop();
    acquisition.shutdown();
    return result;
}

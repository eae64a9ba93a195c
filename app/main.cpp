#include "acquisition.h"
#include "clock.h"
#include "graphsettings.h"
#include "mainform.h"
#include "messageboxsink.h"
#include "portlookup.h"
#include "portwatcher.h"
#include "qtsavedialog.h"
#include "qtserialcontrol.h"
#include "recordingguard.h"
#include "recordingtee.h"
#include "samplestore.h"
#include "signalbridge.h"
#include "startup.h"
#include "statusfrm.h"
#include "systemgraphprinter.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // From here on SIGTERM, SIGHUP and SIGINT end the program politely.
    SignalBridge signalBridge;

    // The store and the graph settings first, before any panel exists.
    model::SystemClock clock;
    model::SampleStore store(clock);
    store.initialiseStore();
    graph::GraphSettings settings;

    meterlink::QtSerialControl port;
    meterlink::Acquisition acquisition(port, store);

    MessageBoxSink messages;

    // Before anything else, a recording a previous run left unsaved is
    // offered back; then every sample is kept on disk as it arrives.
    output::SystemDiskSync disk;
    RecordingGuard guard(store,
                         QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation),
                         output::OutputFormat::system(), messages, messages, disk);
    QObject::connect(&signalBridge, &SignalBridge::terminationRequested, [&] {
        // No question: nobody can answer it during a shutdown.
        guard.terminate();
        acquisition.shutdown();
        QCoreApplication::exit(0);
    });
    guard.startUp();
    if (guard.isTerminating())
        return 0;

    QtSaveDialog saveDialog;
    graph::SystemGraphPrinter printer;
    const MainFormServices services{clock,      messages, messages,
                                    saveDialog, printer,  model::systemDecimalSeparator()};
    MainForm mainform(store, settings, acquisition, port, services);
    messages.setParent(&mainform);
    saveDialog.setParent(&mainform);
    // The hook: each appended sample reaches the recovery file, then the panels.
    RecordingTee tee(mainform, [&guard] { guard.sampleAppended(); });
    acquisition.setConsumer(&tee);
    QObject::connect(&mainform, &MainForm::recordingSettled, &guard, &RecordingGuard::settle);
    QObject::connect(&guard, &RecordingGuard::protectionLost, mainform.statusfrm(),
                     &StatusFrm::showUnprotected);
    if (!guard.unprotectedReason().isEmpty())
        mainform.statusfrm()->showUnprotected(guard.unprotectedReason());
    mainform.showRecording();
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
        return guard.isTerminating() ? 0 : 1;
    // A bridge that is unplugged is looked for again and reopened.
    meterlink::PortWatcher watcher(acquisition, port, lookup, found);

    const int result = app.exec();
    watcher.stop();
    acquisition.shutdown();
    return result;
}

#include "clock.h"
#include "graphsettings.h"
#include "mainform.h"
#include "messageboxsink.h"
#include "meterlink.h"
#include "panellayout.h"
#include "portlookup.h"
#include "qtsavedialog.h"
#include "qttranslations.h"
#include "recording.h"
#include "recordingguard.h"
#include "samplestore.h"
#include "screenfit.h"
#include "signalbridge.h"
#include "startup.h"
#include "statusfrm.h"
#include "systemgraphprinter.h"
#include "systemserialcontrol.h"
#include "userformats.h"
#ifdef Q_OS_WIN
#include "windowsformats.h"
#endif

#include <QApplication>
#include <QStandardPaths>

#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    // On X, a repaint handed over in shared memory comes back as a completion
    // event that wakes two threads: with the strip's clock that is three
    // wake-ups a second on a silent line instead of one. The window is small
    // enough for its repaints to go through the socket. A user's own setting
    // stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // The application takes out the arguments that are Qt's: a second one
    // gets them from a copy.
    int secondArgc = argc;
    std::vector<char*> secondArgv(argv, argv + argc + 1);
    auto application = std::make_unique<QApplication>(argc, argv);
    // On a screen too small for the window at the user's scale, everything
    // is drawn smaller; the scale is fixed when the application starts.
    if (const auto factor =
            screenfit::fittingScaleFactor(QSize(panellayout::mainWidth, panellayout::mainHeight))) {
        application.reset();
        qputenv("QT_SCALE_FACTOR", *factor);
        application = std::make_unique<QApplication>(secondArgc, secondArgv.data());
    }
    QApplication& app = *application;
    // Qt's own buttons and dialogs speak the edition's language.
    installQtTranslations(app, lang::builtEdition());
    // From here on SIGTERM, SIGHUP and SIGINT end the program politely.
    SignalBridge signalBridge;

    // The user's formats are read once: the clock's texts, the numbers and the
    // files follow them for the whole run.
#ifdef Q_OS_WIN
    const model::WindowsFormats formats;
#else
    const model::LocaleFormats formats;
#endif
    model::SystemClock clock(formats);

    const output::OutputFormat format = output::OutputFormat::of(lang::builtEdition(), formats);

    // The store and the graph settings first, before any panel exists.
    model::SampleStore store(clock);
    store.initialiseStore();
    graph::GraphSettings settings;

    // The sample path: port -> link -> recording -> panels. A full store
    // stops the link reading.
    meterlink::MeterLink link(meterlink::makeSystemSerialControl());
    model::Recording recording(store, format.decimalSeparator);
    QObject::connect(&link, &meterlink::MeterLink::frameReceived, &recording,
                     &model::Recording::takeFrame);
    QObject::connect(&link, &meterlink::MeterLink::offline, &recording,
                     &model::Recording::showOffline);
    QObject::connect(&link, &meterlink::MeterLink::framesUnproven, &recording,
                     &model::Recording::countUnprovenFrames);
    QObject::connect(&recording, &model::Recording::storeFull, &link,
                     [&link] { link.setAccepting(false); });

    MessageBoxSink messages;

    // Before anything else, a recording a previous run left unsaved is
    // offered back; then every sample is kept on disk as it arrives, before
    // the panels show it.
    output::SystemDiskSync disk;
    RecordingGuard guard(store,
                         QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation),
                         format, messages, messages, disk);
    // Reception stops first and the frames it took are stored; then what is
    // queued for the file reaches the disk, and only then the port closes.
    QObject::connect(&signalBridge, &SignalBridge::terminationRequested, [&] {
        // No question: nobody can answer it during a shutdown.
        link.stopReceiving();
        guard.terminate();
        link.shutdown();
        QCoreApplication::exit(0);
    });
    guard.startUp();
    if (guard.isTerminating())
        return 0;
    recording.takeStoredSamples();
    // Connected before any panel: a sample is queued for the file before the
    // panels see it.
    QObject::connect(&recording, &model::Recording::sampleAppended, &guard,
                     &RecordingGuard::sampleAppended);

    QtSaveDialog saveDialog;
    graph::SystemGraphPrinter printer;
    const MainFormServices services{
        clock,
        messages,
        messages,
        saveDialog,
        printer,
        format,
        [&guard](const QString& path) { return guard.isRecoveryPath(path); },
        [&guard] {
            return guard.unprotectedReason().isEmpty() ? guard.recoveryPath() : QString();
        }};
    MainForm mainform(recording, settings, link, services);
    messages.setParent(&mainform);
    saveDialog.setParent(&mainform);
    QObject::connect(&mainform, &MainForm::recordingSettled, &guard, &RecordingGuard::settle);
    QObject::connect(&guard, &RecordingGuard::protectionLost, mainform.statusfrm(),
                     &StatusFrm::showUnprotected);
    QObject::connect(&guard, &RecordingGuard::fellBehind, mainform.statusfrm(),
                     &StatusFrm::showDiskBehind);
    // Frames the link could not prove whole: the recording has a gap at
    // each, and the strip counts them.
    QObject::connect(&recording, &model::Recording::framesUnproven, mainform.statusfrm(),
                     &StatusFrm::showUnprovenFrames);
    if (!guard.unprotectedReason().isEmpty())
        mainform.statusfrm()->showUnprotected(guard.unprotectedReason());
    mainform.centreOnScreen();
    mainform.show();

    // Last, the link: a failure is shown over the panels and ends the program.
    const QString meterPort = qEnvironmentVariable("METER_PORT");
#ifdef Q_OS_WIN
    const meterlink::RegistryPortLookup lookup(meterPort);
#else
    const meterlink::SysfsPortLookup lookup(meterPort);
#endif
    if (!startLink(lookup, link, messages))
        return guard.isTerminating() ? 0 : 1;

    const int result = app.exec();
    link.stopReceiving();
    guard.finish();
    link.shutdown();
    return result;
}

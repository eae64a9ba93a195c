#include "meterprogram.h"
#include "panellayout.h"
#include "qttranslations.h"
#include "screenfit.h"
#include "signalbridge.h"
#include "systemparts.h"

#include <QApplication>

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

    // The program on the system's parts. Before any window, a recording a
    // previous run left unsaved is offered back; then the window, and last
    // the link.
    SystemParts system;
    MeterProgram program(system.programParts());
    QObject::connect(&signalBridge, &SignalBridge::terminationRequested, [&program] {
        program.terminate();
        QCoreApplication::exit(0);
    });
    if (!program.startUp())
        return 0;
    system.show(program.openWindow(system.saveDialog(), system.openDialog(), system.printer()));
    // A failure of the link is shown over the panels and ends the program.
    if (!program.startLink(system.portLookup()))
        return program.guard().isTerminating() ? 0 : 1;

    const int result = app.exec();
    program.finish();
    return result;
}

// A recording run for the tests: the program's recording path without its
// windows (the link on a real port, the recording and its store, the recording
// guard behind the same hook, the signal bridge), on a SteppingClock so that
// two runs fed the same frames store the same texts.
//
//   recordingrun FOLDER PORT CLOCK-SECONDS-BEFORE yes|no
//
// Answers the start question as told. Prints "question TEXT", "message TEXT",
// "recovered N" after start-up and "sample N" once sample N reached the
// recovery file. Reads commands on stdin: "save PATH" writes the report as
// SAVE AS does and prints "saved"; "close" ends the run as a close the user
// settled.
#include "disksync.h"
#include "fixeddialog.h"
#include "messageboxsink.h"
#include "meterlink.h"
#include "recording.h"
#include "recordingguard.h"
#include "samplereport.h"
#include "samplestore.h"
#include "savedialog.h"
#include "signalbridge.h"
#include "steppingclock.h"
#include "systemserialcontrol.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class TellingSink : public MessageSink, public YesNoQuestion
{
public:
    explicit TellingSink(bool answer) : m_answer(answer) {}
    void showMessage(const QString&, const QString& text) override
    {
        say(QStringLiteral("message ") + text);
    }
    Answer askYesNo(const QString&, const QString& text) override
    {
        say(QStringLiteral("question ") + text);
        return m_answer ? Answer::yes : Answer::no;
    }

private:
    bool m_answer;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SignalBridge signalBridge;
    const QStringList arguments = app.arguments();
    if (arguments.size() != 5) {
        std::fprintf(stderr, "usage: recordingrun FOLDER PORT CLOCK-SECONDS-BEFORE yes|no\n");
        return 2;
    }
    SteppingClock clock(arguments[3].toInt());
    model::SampleStore store(clock);
    store.initialiseStore();
    model::Recording recording(store);
    meterlink::MeterLink link(meterlink::makeSystemSerialControl());
    QObject::connect(&link, &meterlink::MeterLink::frameReceived, &recording,
                     &model::Recording::takeFrame);
    QObject::connect(&recording, &model::Recording::storeFull, &link,
                     [&link] { link.setAccepting(false); });
    TellingSink sink(arguments[4] == QLatin1String("yes"));
    output::SystemDiskSync disk;
    const output::OutputFormat format{lang::builtEdition(), output::CodePage::windows1252,
                                      QLatin1Char('.')};
    RecordingGuard guard(store, arguments[1], format, sink, sink, disk);
    // As the program ends: reception first, its frames stored, the file
    // drained, then the port.
    QObject::connect(&signalBridge, &SignalBridge::terminationRequested, [&] {
        link.stopReceiving();
        guard.terminate();
        link.shutdown();
        QCoreApplication::exit(0);
    });
    guard.startUp();
    say(QStringLiteral("recovered %1").arg(store.count()));

    QObject::connect(&recording, &model::Recording::sampleAppended, [&] {
        guard.sampleAppended();
        // The line is written by the guard's own thread: it is told once there.
        guard.flush();
        say(QStringLiteral("sample %1").arg(store.count()));
    });
    if (!link.start(arguments[2]))
        return 1;

    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char buffer[512];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            commands.setEnabled(false);
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            const QString command = QString::fromUtf8(pending.left(end));
            if (command.startsWith(QLatin1String("save "))) {
                FixedDialog dialog(command.mid(5));
                output::saveReport(store, dialog, clock, format);
                say(QStringLiteral("saved"));
            } else if (command == QLatin1String("close")) {
                link.shutdown();
                guard.settle();
                QCoreApplication::quit();
            }
        }
    });
    return app.exec();
}

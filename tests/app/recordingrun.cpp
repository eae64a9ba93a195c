// A recording run for the tests: the program (MeterProgram) without its window
// (the link on a real port, the recording and its store, the recording guard,
// the signal bridge), on a SteppingClock so that two runs fed the same frames
// store the same texts.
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
#include "meterprogram.h"
#include "samplereport.h"
#include "savedialog.h"
#include "signalbridge.h"
#include "steppingclock.h"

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
    TellingSink sink(arguments[4] == QLatin1String("yes"));
    output::SystemDiskSync disk;
    const output::OutputFormat format{lang::builtEdition(), output::CodePage::windows1252,
                                      QLatin1Char('.')};
    MeterProgram program({clock, format, arguments[1], sink, sink, disk});
    QObject::connect(&signalBridge, &SignalBridge::terminationRequested, [&program] {
        program.terminate();
        QCoreApplication::exit(0);
    });
    program.startUp();
    const model::SampleStore& store = program.store();
    say(QStringLiteral("recovered %1").arg(store.count()));

    // The guard has queued the line before this: it is told once it is written.
    QObject::connect(&program.recording(), &model::Recording::sampleAppended, [&] {
        program.guard().flush();
        say(QStringLiteral("sample %1").arg(store.count()));
    });
    // Frames the link could not prove whole: counted, never stored.
    QObject::connect(&program.recording(), &model::Recording::framesUnproven,
                     [](int total) { say(QStringLiteral("unproven %1").arg(total)); });
    if (!program.link().start(arguments[2]))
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
                program.link().shutdown();
                program.guard().settle();
                QCoreApplication::quit();
            }
        }
    });
    return app.exec();
}

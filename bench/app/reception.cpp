// Reception of the running program at the meter's pace: does every frame the
// meter sends with a quiet line around it become a sample, however busy the
// window thread, and how long after its last byte does it reach that thread?
//
// The program is assembled as main() assembles it (MeterProgram): the
// link on the system's serial port with its receiver thread, the recording,
// the recovery file in a folder of this run, the main window (shown, on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise). The simulated
// meter (meter-sim) streams N frames on a pseudo-terminal and logs each burst
// with the monotonic times of its first and last byte. Optionally the window
// thread is blocked for B ms every P ms, a stand-in for slow painting or
// printing. Load beside it (tools/busy.sh) is the caller's business; see
// tools/reception-bench.sh.
//
// Printed at the end, from the simulated meter's log and the store:
//   sent            frames the simulated meter sent
//   well-separated  valid frames with the line quiet for at least Q + 1 ms
//                   before and after and no gap of Q - 1 ms or more inside,
//                   however late the simulator's writes came after its clock:
//                   frames the receive rule must take
//   stored          samples in the store
//   lost            well-separated frames with no sample
//   not proven whole frames the link counted as not proven whole (the
//                   strip's count): every frame not stored must be one of them
//   lost, uncounted frames sent and not stored beyond that count (must be 0)
//   wrong           samples that no sent frame explains, in order (must be 0)
//   latency         from a frame's last byte leaving the simulated meter to
//                   its sample on the window thread (Recording::sampleAppended),
//                   both on the monotonic clock: median, 99th percentile, max;
//                   split where the receiver read the last byte (the time the
//                   link hands over with the frame, wall clock, to 1 ms)
//
// Exit status: 0 when nothing was lost or left uncounted and nothing was
// wrong, 1 otherwise,
// 2 when the run could not be made.
#include "clock.h"
#include "disksync.h"
#include "fixeddialog.h"
#include "framesynchroniser.h"
#include "mainform.h"
#include "messageboxsink.h"
#include "meterlink.h"
#include "meterprogram.h"
#include "noprinter.h"
#include "outputformat.h"
#include "recording.h"
#include "samplestore.h"
#include "sentframes.h"
#include "userformats.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Microseconds of the monotonic clock, the simulated meter's clock too.
std::int64_t monotonicUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Settings
{
    int frames = 120;     // N
    int intervalMs = 500; // frame start to frame start: the meter's own pace
    int blockMs = 0;      // B
    int everyMs = 2000;   // P
    int startDelayMs = 1000;
    bool linkLog = false;     // every message of the link on stderr
    QStringList simArguments; // passed on to meter-sim
};

void usage(const char* program)
{
    std::printf("Usage: %s [options] [-- meter-sim options]\n"
                "Streams frames from the simulated meter into the program's own objects and\n"
                "counts what was sent, stored, lost and wrong, and the latency to the window.\n"
                "\n"
                "  --frames N       frames to send, default 120\n"
                "  --interval-ms N  frame start to frame start, default 500 (the meter's pace)\n"
                "  --block-ms B     block the window thread for B ms ...\n"
                "  --every-ms P     ... every P ms (default 2000); no blocking without --block-ms\n"
                "  --link-log       the link's log on stderr, stamped with the monotonic clock\n"
                "  --help           show this text\n"
                "\n"
                "Load beside the program: tools/busy.sh N.\n",
                program);
}

bool parseInt(const char* text, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < 0 || parsed > 100000000)
        return false;
    value = int(parsed);
    return true;
}

// 0: go on; 1: help shown; 2: bad arguments.
int parseArguments(const QStringList& arguments, Settings& settings)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--help")) {
            usage(qPrintable(arguments[0]));
            return 1;
        }
        if (argument == QLatin1String("--link-log")) {
            settings.linkLog = true;
            continue;
        }
        if (argument == QLatin1String("--")) {
            settings.simArguments = arguments.mid(i + 1);
            break;
        }
        int* target = nullptr;
        if (argument == QLatin1String("--frames"))
            target = &settings.frames;
        else if (argument == QLatin1String("--interval-ms"))
            target = &settings.intervalMs;
        else if (argument == QLatin1String("--block-ms"))
            target = &settings.blockMs;
        else if (argument == QLatin1String("--every-ms"))
            target = &settings.everyMs;
        if (!target || i + 1 >= arguments.size() ||
            !parseInt(arguments[i + 1].toLocal8Bit().constData(), *target)) {
            std::fprintf(stderr, "reception: bad argument %s (see --help)\n", qPrintable(argument));
            return 2;
        }
        ++i;
    }
    if (settings.frames < 1 || settings.intervalMs < 1 || settings.everyMs < 1) {
        std::fprintf(stderr,
                     "reception: --frames, --interval-ms and --every-ms must be positive\n");
        return 2;
    }
    return 0;
}

// The link's log: what it discarded and why, counted; all of it on stderr
// on request, with the monotonic time, to set beside meter-sim's log.
struct LinkLog
{
    static inline bool echo = false;
    static inline std::map<QString, int> discards; // reason -> bursts
    static inline QtMessageHandler previous = nullptr;

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (qstrcmp(context.category, "meter.link") != 0) {
            previous(type, context, text);
            return;
        }
        const qsizetype reason = text.indexOf(QLatin1String("bytes: "));
        if (text.startsWith(QLatin1String("discarded")) && reason >= 0)
            ++discards[text.mid(reason + 7)];
        else if (text.startsWith(QLatin1String("dropped")))
            ++discards[QStringLiteral("numbers not finite")];
        if (echo)
            std::fprintf(stderr, "link %.3f ms: %s\n", double(monotonicUs()) / 1000.0,
                         qPrintable(text));
    }
    static void install(bool echoAll)
    {
        echo = echoAll;
        QLoggingCategory::setFilterRules(QStringLiteral("meter.link.debug=true"));
        previous = qInstallMessageHandler(&LinkLog::handle);
    }
};

class Quiet : public MessageSink, public YesNoQuestion
{
public:
    void showMessage(const QString&, const QString&) override {}
    Answer askYesNo(const QString&, const QString&) override { return Answer::no; }
};

// One burst of the simulated meter's log.
struct Burst
{
    bool isFrame = false;          // a whole frame, not a fault or a cut one
    std::optional<Sample> sample;  // what the store must hold for it
    std::int64_t firstUs = 0;      // its first write began
    std::int64_t lastUs = 0;       // its last write began
    std::int64_t longestGapUs = 0; // the longest its chunks may have been apart
    std::int64_t doneUs = 0;       // its last write returned
};

std::vector<Burst> readBursts(const QString& path)
{
    std::vector<Burst> bursts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return bursts;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        QList<QByteArray> fields = raw.trimmed().split(' ');
        const bool partial = fields.value(0) == "partial";
        if (partial)
            fields.removeFirst();
        if (fields.size() != 7 || (fields[0] != "frame" && fields[0] != "fault"))
            continue;
        Burst burst;
        const QByteArray bytes = QByteArray::fromHex(fields[2]);
        burst.isFrame = fields[0] == "frame" && !partial && bytes.size() == meterlink::frameSize;
        if (burst.isFrame)
            burst.sample = sentframes::expectedSample(bytes);
        burst.firstUs = fields[3].toLongLong();
        burst.lastUs = fields[4].toLongLong();
        burst.longestGapUs = fields[5].toLongLong();
        burst.doneUs = fields[6].toLongLong();
        bursts.push_back(burst);
    }
    return bursts;
}

int framesIn(const std::vector<Burst>& bursts)
{
    return int(std::count_if(bursts.begin(), bursts.end(),
                             [](const Burst& burst) { return burst.isFrame; }));
}

// The program (MeterProgram) with its main window, the link on the system's
// port, the recovery file in the given folder. Each sample's arrival on the
// window thread is noted as the panels are told of it (the recovery file has
// queued its line just before), with the time the receiver read its frame's
// last byte.
struct Program
{
    explicit Program(const QString& dataFolder)
        : meter({clock, format, dataFolder, quiet, quiet, disk})
    {
        QObject::connect(&recording, &model::Recording::sampleAppended, &recording,
                         [this](int count) {
                             if (count != int(appendedUs.size()) + 1)
                                 return;
                             appendedUs.push_back(monotonicUs());
                         });
        // Handed over right after the recording took the frame: the time of
        // the sample just noted, if the frame became one.
        QObject::connect(&link, &meterlink::MeterLink::frameReceived, &recording,
                         [this](const meterlink::MeterReading&, qint64 wallMs) {
                             if (readWallMs.size() < appendedUs.size())
                                 readWallMs.push_back(wallMs);
                         });
        meter.startUp();
        meter.openWindow(dialog, opener, printer).show();
    }

    model::LocaleFormats formats;
    model::SystemClock clock{formats};
    output::OutputFormat format = output::OutputFormat::of(lang::builtEdition(), formats);
    Quiet quiet;
    output::SystemDiskSync disk;
    FixedDialog dialog;
    FixedOpenDialog opener;
    NoPrinter printer;
    MeterProgram meter;
    model::SampleStore& store = meter.store();
    model::Recording& recording = meter.recording();
    meterlink::MeterLink& link = meter.link();
    std::vector<std::int64_t> appendedUs; // monotonic us of sample k + 1 on the window thread
    std::vector<qint64> readWallMs;       // and when the receiver read its last byte, wall ms
};

// Nearest rank: the smallest value with at least p of all at or below it.
std::int64_t percentile(std::vector<std::int64_t> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    std::size_t rank = std::size_t(p * double(values.size()) + 0.999999);
    rank = std::clamp<std::size_t>(rank, 1, values.size());
    return values[rank - 1];
}

QString ms(std::int64_t us)
{
    return QString::number(double(us) / 1000.0, 'f', 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Settings settings;
    if (const int parsed = parseArguments(app.arguments(), settings))
        return parsed == 1 ? 0 : 2;

    LinkLog::install(settings.linkLog);

    QTemporaryDir work(QDir::temp().filePath(QStringLiteral("meter-reception-XXXXXX")));
    if (!work.isValid()) {
        std::fprintf(stderr, "reception: no temporary folder\n");
        return 2;
    }
    const QString framesLog = work.filePath(QStringLiteral("frames.log"));
    const std::int64_t quietUs = meterlink::FrameSynchroniser::quietTime * 1000;

    Program program(work.filePath(QStringLiteral("data")));

    // The simulated meter waits before its first frame, so that the program
    // has the port open and a quiet line proven when it comes.
    QProcess sim;
    sim.setProgram(QStringLiteral(METER_SIM));
    sim.setArguments(
        QStringList{QStringLiteral("--count"), QString::number(settings.frames),
                    QStringLiteral("--interval-ms"), QString::number(settings.intervalMs),
                    QStringLiteral("--start-delay-ms"), QString::number(settings.startDelayMs),
                    QStringLiteral("--frames-log"), framesLog, QStringLiteral("--log"),
                    work.filePath(QStringLiteral("keys.log"))}
        << settings.simArguments);
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start();
    QString portName;
    if (sim.waitForStarted(10000)) {
        while (!sim.canReadLine() && sim.waitForReadyRead(10000)) {
        }
        portName = QString::fromLocal8Bit(sim.readLine()).trimmed();
    }
    if (portName.isEmpty()) {
        std::fprintf(stderr, "reception: meter-sim did not start (%s)\n", METER_SIM);
        return 2;
    }
    const std::int64_t openedUs = monotonicUs();
    // The receiver tells the wall clock's time; this turns it into the
    // monotonic one, to within a millisecond.
    const std::int64_t wallAheadUs = QDateTime::currentMSecsSinceEpoch() * 1000 - openedUs;
    if (!program.link.start(portName)) {
        std::fprintf(stderr, "reception: cannot open %s: %s\n", qPrintable(portName),
                     qPrintable(program.link.port().errorString()));
        return 2;
    }

    // The busy window: a slot that holds the thread.
    QTimer blocker;
    if (settings.blockMs > 0) {
        blocker.setInterval(settings.everyMs);
        QObject::connect(&blocker, &QTimer::timeout, [&settings] {
            std::this_thread::sleep_for(std::chrono::milliseconds(settings.blockMs));
        });
        blocker.start();
    }

    // Until the last frame is out, then long enough for it to be taken
    // through one more block of the window; a meter that stops early ends
    // the run after its frames' time twice over.
    const qint64 limitMs =
        qint64(settings.startDelayMs) + 2LL * settings.frames * settings.intervalMs + 10000;
    const qint64 afterLastMs = 1000 + 2LL * settings.blockMs;
    QElapsedTimer running;
    running.start();
    qint64 lastSeenMs = -1;
    int lastReported = 0;
    QTimer watch;
    watch.setInterval(200);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const int sent = framesIn(readBursts(framesLog));
        if (sent / 100 > lastReported / 100)
            std::fprintf(stderr, "reception: %d of %d frames sent, %d stored\n", sent,
                         settings.frames, program.store.count());
        lastReported = sent;
        if (sent >= settings.frames && lastSeenMs < 0)
            lastSeenMs = running.elapsed();
        if ((lastSeenMs >= 0 && running.elapsed() - lastSeenMs >= afterLastMs) ||
            running.elapsed() > limitMs)
            app.quit();
    });
    watch.start();
    app.exec();
    blocker.stop();
    const std::int64_t endedUs = monotonicUs();

    program.meter.finish();
    sim.terminate();
    if (!sim.waitForFinished(5000))
        sim.kill();
    sim.waitForFinished(5000);

    // What was sent: every burst, with the quiet around it. The first had
    // the line quiet since the port was opened, the last until the end.
    const std::vector<Burst> bursts = readBursts(framesLog);
    std::vector<bool> wellSeparated(bursts.size(), false);
    int sent = 0;
    int separated = 0;
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        const Burst& burst = bursts[i];
        if (!burst.isFrame)
            continue;
        ++sent;
        // The quiet certain on the line: from the previous burst's last write
        // returning to this one's first write starting, and so on.
        const std::int64_t quietFrom = i == 0 ? openedUs : bursts[i - 1].doneUs;
        const std::int64_t quietUntil = i + 1 == bursts.size() ? endedUs : bursts[i + 1].firstUs;
        wellSeparated[i] = burst.sample && burst.firstUs - quietFrom >= quietUs + 1000 &&
                           quietUntil - burst.doneUs >= quietUs + 1000 &&
                           burst.longestGapUs < quietUs - 1000;
        separated += wellSeparated[i] ? 1 : 0;
    }

    // Each sample is the latest frame with its values that was out before
    // the sample reached the window, after the frame of the sample before:
    // samples in order, none from a frame not yet sent.
    const model::SampleStore& store = program.store;
    std::vector<bool> stored(bursts.size(), false);
    std::vector<std::int64_t> latencies;
    std::vector<std::int64_t> readLatencies; // last byte sent -> read by the receiver
    std::vector<std::int64_t> toWindow;      // last byte read -> sample on the window thread
    int wrong = 0;
    std::size_t next = 0; // the first burst a sample may still come from
    const Samples samples = sentframes::storedSamples(store);
    for (int k = 1; k <= samples.size(); ++k) {
        const Sample& sample = samples[k - 1];
        const std::int64_t appended = std::size_t(k) <= program.appendedUs.size()
                                          ? program.appendedUs[std::size_t(k) - 1]
                                          : endedUs;
        std::optional<std::size_t> match;
        for (std::size_t i = next; i < bursts.size() && bursts[i].lastUs <= appended; ++i)
            if (bursts[i].sample && *bursts[i].sample == sample)
                match = i;
        if (!match) {
            ++wrong;
            continue;
        }
        stored[*match] = true;
        latencies.push_back(appended - bursts[*match].lastUs);
        if (std::size_t(k) <= program.readWallMs.size()) {
            const std::int64_t readUs = program.readWallMs[std::size_t(k) - 1] * 1000 - wallAheadUs;
            readLatencies.push_back(readUs - bursts[*match].lastUs);
            toWindow.push_back(appended - readUs);
        }
        next = *match + 1;
    }
    // Each lost frame with the quiet around it as meter-sim wrote it, to set
    // beside the link's log (--link-log).
    int lost = 0;
    QStringList lostFrames;
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        if (!wellSeparated[i] || stored[i])
            continue;
        if (++lost > 20)
            continue;
        const std::int64_t before = bursts[i].firstUs - (i == 0 ? openedUs : bursts[i - 1].doneUs);
        const std::int64_t after =
            (i + 1 == bursts.size() ? endedUs : bursts[i + 1].firstUs) - bursts[i].doneUs;
        lostFrames << QStringLiteral("  burst %1: quiet %2 ms before, %3 ms after, longest gap "
                                     "inside %4 ms")
                          .arg(i + 1)
                          .arg(ms(before), ms(after), ms(bursts[i].longestGapUs));
    }

    std::printf("frames sent:          %d (every %d ms)\n", sent, settings.intervalMs);
    if (settings.blockMs > 0)
        std::printf("window blocked:       %d ms every %d ms\n", settings.blockMs,
                    settings.everyMs);
    std::printf("well-separated:       %d (quiet >= %lld ms before and after, < %lld ms inside)\n",
                separated, static_cast<long long>(quietUs / 1000 + 1),
                static_cast<long long>(quietUs / 1000 - 1));
    std::printf("stored:               %d\n", store.count());
    std::printf("lost:                 %d\n", lost);
    for (const QString& line : lostFrames)
        std::printf("%s\n", qPrintable(line));
    // The simulated meter sends no faults here unless told to: every frame
    // sent and not stored must be one the link counted.
    const int unproven = program.recording.unprovenFrames();
    const int uncounted = std::max(0, sent - store.count() - unproven);
    std::printf("not proven whole:     %d (counted by the link, shown in the strip)\n", unproven);
    std::printf("lost, uncounted:      %d\n", uncounted);
    std::printf("wrong:                %d\n", wrong);
    std::printf("discarded by the link:");
    if (LinkLog::discards.empty())
        std::printf(" none");
    for (const auto& [reason, count] : LinkLog::discards)
        std::printf(" %d %s;", count, qPrintable(reason));
    std::printf("\n");
    const auto spread = [](const std::vector<std::int64_t>& values) {
        return QStringLiteral("median %1 ms, p99 %2 ms, max %3 ms")
            .arg(ms(percentile(values, 0.5)), ms(percentile(values, 0.99)),
                 ms(values.empty() ? 0 : *std::max_element(values.begin(), values.end())));
    };
    std::printf("latency to window:    %s (%zu samples)\n", qPrintable(spread(latencies)),
                latencies.size());
    std::printf("  last byte sent to read by the receiver: %s\n",
                qPrintable(spread(readLatencies)));
    std::printf("  last byte read to the window thread:    %s\n", qPrintable(spread(toWindow)));
    if (sent < settings.frames)
        std::printf("note: meter-sim sent only %d of %d frames in time\n", sent, settings.frames);
    return lost == 0 && uncounted == 0 && wrong == 0 && sent == settings.frames ? 0 : 1;
}

// meter-sim: a simulated hand-held hot-wire anemometer on a pseudo-terminal,
// for acquisition tests and for running the program without hardware.
//
// stdout carries exactly one line, the terminal path the program should open.
// Key command log (--log FILE, else stderr), one line per event:
//   key <HH> <NAME>      NAME: HOLD/ZERO FLOW/TEMP SETUP UNIT-UP UNIT-DOWN POWER, or "unknown"
//   stray <HH> <HH> ...  received bytes that belong to no AA BB command
// Burst log (--frames-log FILE), one line per burst, written once its last byte is out:
//   frame <k> <80 hex digits> <first> <last> <gap> <done>   frame number k (1-based)
//   fault <kind> <hex> <first> <last> <gap> <done>   kind: long, short, garbage, nan,
//                                                    stray-before, stray-after, cut
//   partial frame <k> <hex> ...      the line stalled; only these bytes went out
//   partial fault <kind> <hex> ...
//   dropped frame <k> / dropped fault <kind>   nothing could be written
// <first> and <last> are when the writes of the burst's first and last chunk
// began, <done> when the last write returned, and <gap> the longest time two
// of its chunks may have been apart (from one write's start to the next one's
// return), in microseconds of the system's monotonic clock (CLOCK_MONOTONIC),
// so a reader can tell the pauses. A busy machine may hold the simulator up
// between its clock and its write: the bytes left at some time between a
// write's start and its return, and only the bounds are certain.
// A nan fault is frame k itself, so it is logged as "fault nan" in place of
// "frame k". Hex digits are upper case.

#include "airflowmodel.h"
#include "frameencoder.h"
#include "keyparser.h"
#include "line.h"
#include "meterstate.h"
#include "options.h"
#include "ptypair.h"
#include "rng.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace metersim {

namespace {

// One byte on a 9600 baud 8N1 line: 10 bits.
constexpr std::chrono::nanoseconds kByteTime{1041667};

// Random streams, kept apart so that e.g. an injected garbage burst never
// shifts the values of the frames around it.
constexpr std::uint64_t kFillerStream = 2;
constexpr std::uint64_t kFaultStream = 3;
constexpr std::uint64_t kPacingStream = 4;
constexpr std::uint64_t kRandomFaultStream = 5;
constexpr std::uint64_t kPauseStream = 6;

constexpr std::size_t kShortFaultSize = 25;
constexpr unsigned kGarbageMaxSize = 80;

Clock::duration timeOnWire(std::size_t bytes)
{
    return kByteTime * static_cast<long long>(bytes);
}

std::string hexByte(std::uint8_t byte)
{
    static const char digits[] = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 0x0F]};
}

std::string hex(const std::uint8_t* data, std::size_t size)
{
    std::string text;
    text.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i)
        text += hexByte(data[i]);
    return text;
}

// Line-oriented output to a file (appending), or to stderr; every line is
// flushed at once so a reader sees it as soon as it is logged.
class LogFile
{
public:
    LogFile() = default;
    ~LogFile()
    {
        if (m_file && m_file != stderr)
            std::fclose(m_file);
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool open(const std::string& path)
    {
        m_file = std::fopen(path.c_str(), "a");
        return m_file != nullptr;
    }
    void useStderr() { m_file = stderr; }
    bool isOpen() const { return m_file != nullptr; }

    void write(const std::string& line)
    {
        if (!m_file)
            return;
        std::fputs((line + "\n").c_str(), m_file);
        std::fflush(m_file);
    }

private:
    std::FILE* m_file = nullptr;
};

// Runs the meter: decides what goes out when, and reacts to key commands.
class Simulator
{
public:
    Simulator(const Options& options, int masterFd, LogFile& keyLog, LogFile& framesLog,
              LogFile& verboseLog)
        : m_options(options), m_keyLog(keyLog), m_framesLog(framesLog), m_verboseLog(verboseLog),
          m_line(masterFd,
                 [this](const std::uint8_t* data, std::size_t size) { onInput(data, size); }),
          m_model(options.seed, options.velocityLow, options.velocityHigh, options.area),
          m_state(options.fahrenheit), m_pacing(Rng::derived(options.seed, kPacingStream, 0)),
          m_pauses(Rng::derived(options.seed, kPauseStream, 0))
    {
        for (const Split& split : options.splits)
            m_splits[split.frameNumber] = std::chrono::milliseconds(split.gapMs);
        for (const Injection& injection : options.injections) {
            if (injection.kind == FaultKind::Nan)
                m_nanFrames.insert(injection.frameNumber);
            else
                m_faultsBefore[injection.frameNumber].push_back(injection.kind);
        }
    }

    // Streams until a stop is requested (signal).
    void run()
    {
        const auto poweredOff = [this] { return !m_state.powered(); };
        const auto poweredOn = [this] { return m_state.powered(); };

        TimePoint slot = Clock::now() + std::chrono::milliseconds(m_options.startDelayMs);
        std::uint64_t frameNumber = 1;
        std::size_t faultsSent = 0; // of those due before frameNumber

        for (;;) {
            if (m_options.count && frameNumber > *m_options.count) {
                m_line.pauseUntil(TimePoint::max());
                return;
            }
            if (!m_state.powered()) {
                if (!m_line.pauseUntil(TimePoint::max(), poweredOn))
                    return;
                slot = Clock::now();
                continue;
            }
            if (!m_line.pauseUntil(slot, poweredOff))
                return;
            if (!m_state.powered())
                continue;

            const std::vector<FaultKind> faults = faultsBefore(frameNumber);
            if (faultsSent < faults.size()) {
                const FaultKind kind = faults[faultsSent];
                const Bytes burst = faultBurst(kind, frameNumber, faultsSent);
                ++faultsSent;
                slot = send(burst, std::string("fault ") + faultName(kind), slot,
                            kind == FaultKind::Cut ? shortPause() : std::nullopt);
                continue;
            }

            const bool nan =
                m_nanFrames.count(frameNumber) != 0 || randomFault(frameNumber) == FaultKind::Nan;
            const Bytes frame = nan ? nanFrameBytes(frameNumber) : frameBytes(frameNumber);
            const std::string label = nan ? "fault nan" : "frame " + std::to_string(frameNumber);
            const auto split = m_splits.find(frameNumber);
            slot = send(frame, label, slot, std::nullopt,
                        split == m_splits.end() ? std::nullopt : std::optional(split->second));
            ++frameNumber;
            faultsSent = 0;
        }
    }

private:
    using Bytes = std::vector<std::uint8_t>;

    // The random fault before frame k, if any (--faults).
    std::optional<FaultKind> randomFault(std::uint64_t frameNumber) const
    {
        if (m_options.faultRate <= 0.0)
            return std::nullopt;
        Rng random = Rng::derived(m_options.seed, kRandomFaultStream, frameNumber);
        if (random.unit() >= m_options.faultRate)
            return std::nullopt;
        constexpr unsigned kinds = sizeof allFaultKinds / sizeof allFaultKinds[0];
        return allFaultKinds[random.between(0, kinds - 1)];
    }

    // The fault bursts due before frame k: those asked for, then a random one.
    std::vector<FaultKind> faultsBefore(std::uint64_t frameNumber) const
    {
        std::vector<FaultKind> faults;
        const auto asked = m_faultsBefore.find(frameNumber);
        if (asked != m_faultsBefore.end())
            faults = asked->second;
        const std::optional<FaultKind> random = randomFault(frameNumber);
        if (random && *random != FaultKind::Nan)
            faults.push_back(*random);
        return faults;
    }

    // The pause after a burst cut short: shorter than the meter ever pauses.
    std::optional<Clock::duration> shortPause()
    {
        return std::chrono::milliseconds(m_pauses.between(15, 65));
    }

    FrameFields fieldsFor(std::uint64_t frameNumber)
    {
        FrameFields fields = m_state.compose(m_model.sampleAt(frameNumber));
        Rng filler = Rng::derived(m_options.seed, kFillerStream, frameNumber);
        for (std::uint8_t& byte : fields.filler)
            byte = filler.byte();
        return fields;
    }

    Bytes frameBytes(std::uint64_t frameNumber)
    {
        const Frame frame = encodeFrame(fieldsFor(frameNumber));
        return Bytes(frame.begin(), frame.end());
    }

    // Frame k with both display lines as usual but the velocity channel NaN
    // and the flow channel +infinity.
    Bytes nanFrameBytes(std::uint64_t frameNumber)
    {
        FrameFields fields = fieldsFor(frameNumber);
        fields.velocity = std::numeric_limits<float>::quiet_NaN();
        fields.flow = std::numeric_limits<float>::infinity();
        const Frame frame = encodeFrame(fields);
        return Bytes(frame.begin(), frame.end());
    }

    // The `index`-th fault burst due before frame `frameNumber`; long and
    // short ones are built from the frame due next.
    Bytes faultBurst(FaultKind kind, std::uint64_t frameNumber, std::size_t index)
    {
        Rng random = Rng::derived(m_options.seed, kFaultStream, frameNumber * 1000 + index);
        Bytes burst;
        switch (kind) {
        case FaultKind::Long:
            burst = frameBytes(frameNumber);
            burst.push_back(random.byte());
            break;
        case FaultKind::Short:
            burst = frameBytes(frameNumber);
            burst.resize(kShortFaultSize);
            break;
        case FaultKind::Garbage: {
            // Never exactly a frame's length: that would be a frame, not garbage.
            unsigned size = random.between(1, kGarbageMaxSize - 1);
            if (size >= kFrameSize)
                ++size;
            for (unsigned i = 0; i < size; ++i)
                burst.push_back(random.byte());
            break;
        }
        case FaultKind::Nan:
            burst = nanFrameBytes(frameNumber);
            break;
        case FaultKind::StrayBefore:
        case FaultKind::StrayAfter: {
            const Bytes frame = frameBytes(frameNumber);
            const unsigned stray = random.between(1, 8);
            for (unsigned i = 0; i < stray; ++i)
                burst.push_back(random.byte());
            burst.insert(kind == FaultKind::StrayBefore ? burst.end() : burst.begin(),
                         frame.begin(), frame.end());
            break;
        }
        case FaultKind::Cut:
            burst = frameBytes(frameNumber);
            burst.resize(random.between(1, kFrameSize - 1));
            break;
        }
        return burst;
    }

    // When the chunks of the burst being sent went out.
    struct Timing
    {
        TimePoint first{};
        TimePoint last{};
        TimePoint done{};
        Clock::duration longestGap{};
        // One chunk's write, begun and returned.
        void wrote(TimePoint begun, TimePoint returned)
        {
            if (first == TimePoint{})
                first = begun;
            else
                longestGap = std::max(longestGap, returned - last);
            last = begun;
            done = returned;
        }
    };

    // Sends one burst in the slot starting at `slot`, logs it, and returns
    // when the next slot starts: after `pause` when given, else after a pause
    // from --pause-ms, else --interval-ms after the burst's start.
    // With splitGap, the burst goes out in two writes that far apart.
    TimePoint send(const Bytes& burst, const std::string& label, TimePoint slot,
                   std::optional<Clock::duration> pause = std::nullopt,
                   std::optional<Clock::duration> splitGap = std::nullopt)
    {
        // Keep the schedule, but never try to catch up on time spent elsewhere.
        const TimePoint start = std::max(slot, Clock::now() - 2 * kByteTime);
        Timing timing;
        const std::size_t sent =
            splitGap ? transmitSplit(burst, *splitGap, timing) : transmit(burst, start, timing);
        record(label, burst, sent, timing);

        const TimePoint burstEnd =
            std::max(Clock::now(), m_options.wholeFrames || m_options.chunkBytes
                                       ? start
                                       : start + timeOnWire(burst.size()));
        if (!pause && m_options.pauseMs)
            pause = std::chrono::milliseconds(m_pauses.between(unsigned(m_options.pauseMs->low),
                                                               unsigned(m_options.pauseMs->high)));
        if (pause)
            return std::max(burstEnd, timing.last + *pause);
        if (m_options.noPause)
            return burstEnd;
        return std::max(start + std::chrono::milliseconds(m_options.intervalMs), burstEnd);
    }

    // Hands the burst to the line: in one write, or in chunks of a few bytes,
    // each when its last byte would have left a 9600 baud UART that started
    // sending at `start` (as a USB serial bridge delivers them). Returns the
    // number of bytes written; a stall or stop ends the burst early.
    std::size_t transmit(const Bytes& burst, TimePoint start, Timing& timing)
    {
        if (m_options.wholeFrames) {
            const TimePoint begun = Clock::now();
            const std::size_t written = m_line.write(burst.data(), burst.size());
            timing.wrote(begun, Clock::now());
            return written;
        }
        // Paced: back-to-back frames must never leave a gap of more than two
        // bytes' time. Random (--chunk-bytes): chunks of random size at random
        // intervals, as bridges of other makes deliver them.
        const unsigned smallest = m_options.noPause ? 1 : 2;
        const unsigned largest = m_options.noPause ? 2 : 10;
        std::size_t sent = 0;
        TimePoint at = start;
        while (sent < burst.size()) {
            const std::size_t left = burst.size() - sent;
            std::size_t chunk = 0;
            if (m_options.chunkBytes) {
                if (sent > 0)
                    at += std::chrono::milliseconds(m_pacing.between(
                        unsigned(m_options.chunkGapMs->low), unsigned(m_options.chunkGapMs->high)));
                chunk = std::min<std::size_t>(
                    left, m_pacing.between(unsigned(m_options.chunkBytes->low),
                                           unsigned(m_options.chunkBytes->high)));
            } else {
                chunk = std::min<std::size_t>(left, m_pacing.between(smallest, largest));
                at = start + timeOnWire(sent + chunk);
            }
            if (!m_line.pauseUntil(at))
                break;
            const TimePoint begun = Clock::now();
            const std::size_t written = m_line.write(burst.data() + sent, chunk);
            timing.wrote(begun, Clock::now());
            sent += written;
            if (written < chunk)
                break;
        }
        return sent;
    }

    // Hands the burst to the line in two writes, its halves, `gap` apart.
    std::size_t transmitSplit(const Bytes& burst, Clock::duration gap, Timing& timing)
    {
        const std::size_t half = burst.size() / 2;
        TimePoint begun = Clock::now();
        std::size_t sent = m_line.write(burst.data(), half);
        timing.wrote(begun, Clock::now());
        if (sent < half || !m_line.pauseUntil(Clock::now() + gap))
            return sent;
        begun = Clock::now();
        sent += m_line.write(burst.data() + half, burst.size() - half);
        timing.wrote(begun, Clock::now());
        return sent;
    }

    void record(const std::string& label, const Bytes& burst, std::size_t sent,
                const Timing& timing)
    {
        using std::chrono::duration_cast;
        using std::chrono::microseconds;
        const auto us = [](Clock::duration d) {
            return std::to_string(duration_cast<microseconds>(d).count());
        };
        const std::string times = " " + us(timing.first.time_since_epoch()) + " " +
                                  us(timing.last.time_since_epoch()) + " " + us(timing.longestGap) +
                                  " " + us(timing.done.time_since_epoch());
        std::string line;
        if (sent == burst.size())
            line = label + " " + hex(burst.data(), sent) + times;
        else if (sent == 0)
            line = "dropped " + label;
        else
            line = "partial " + label + " " + hex(burst.data(), sent) + times;
        m_framesLog.write(line);
        if (m_options.verbose)
            m_verboseLog.write("meter-sim: sent " + label + ", " + std::to_string(sent) + " of " +
                               std::to_string(burst.size()) + " bytes");
    }

    void onInput(const std::uint8_t* data, std::size_t size)
    {
        std::string stray;
        const auto logStray = [&] {
            if (!stray.empty())
                m_keyLog.write("stray" + stray);
            stray.clear();
        };
        for (const KeyParser::Event& event : m_parser.feed(data, size)) {
            if (!event.isKey) {
                stray += " " + hexByte(event.byte);
                continue;
            }
            logStray();
            const char* name = keyName(event.byte);
            m_keyLog.write("key " + hexByte(event.byte) + " " + (name ? name : "unknown"));
            const bool changed = m_state.applyKey(event.byte);
            if (m_options.verbose)
                m_verboseLog.write(std::string("meter-sim: ") +
                                   (changed ? "now " : "ignored, still ") + m_state.describe());
        }
        logStray();
    }

    const Options& m_options;
    LogFile& m_keyLog;
    LogFile& m_framesLog;
    LogFile& m_verboseLog;
    Line m_line;
    KeyParser m_parser;
    const AirflowModel m_model;
    MeterState m_state;
    Rng m_pacing;
    Rng m_pauses;
    std::map<std::uint64_t, std::vector<FaultKind>> m_faultsBefore;
    std::set<std::uint64_t> m_nanFrames;
    std::map<std::uint64_t, Clock::duration> m_splits; // frame number -> gap between its halves
};

int runMain(int argc, char** argv)
{
    Options options;
    std::string error;
    switch (parseOptions(argc, argv, options, error)) {
    case ParseResult::Help:
        std::fputs(usage(argv[0]).c_str(), stdout);
        return 0;
    case ParseResult::Error:
        std::fprintf(stderr, "meter-sim: %s (see --help)\n", error.c_str());
        return 2;
    case ParseResult::Run:
        break;
    }

    if (!installStopSignals()) {
        std::fputs("meter-sim: cannot install signal handlers\n", stderr);
        return 1;
    }

    LogFile keyLog;
    LogFile framesLog;
    LogFile verboseLog;
    verboseLog.useStderr();
    if (options.keyLogPath.empty())
        keyLog.useStderr();
    if ((!options.keyLogPath.empty() && !keyLog.open(options.keyLogPath)) ||
        (!options.framesLogPath.empty() && !framesLog.open(options.framesLogPath))) {
        std::perror("meter-sim: cannot open log file");
        return 1;
    }

    PtyPair pty;
    if (!pty.open(error)) {
        std::fprintf(stderr, "meter-sim: %s\n", error.c_str());
        return 1;
    }
    SymlinkGuard link;
    if (!options.linkPath.empty() && !link.create(options.linkPath, pty.slavePath(), error)) {
        std::fprintf(stderr, "meter-sim: %s\n", error.c_str());
        return 1;
    }

    std::printf("%s\n", pty.slavePath().c_str());
    std::fflush(stdout);

    Simulator simulator(options, pty.masterFd(), keyLog, framesLog, verboseLog);
    simulator.run();
    return 0;
}

} // namespace

} // namespace metersim

int main(int argc, char** argv)
{
    return metersim::runMain(argc, argv);
}

/*
 * Turns the command line into an Options record. Each argument is checked first against the flag
 * switches, then against the options that take a value, and that value is parsed and range-checked
 * into its field. The first failure returns Error with a message. After the loop, conflicting
 * combinations are rejected. Values may be written as --name=value or given as the next argument.
 * The file also supplies the help text and the log names of fault kinds.
 */
#include "options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace metersim {

namespace {

// Options that take no value and set a flag.
const std::pair<const char*, bool Options::*> kSwitches[] = {
    {"--no-pause", &Options::noPause},
    {"--whole-frames", &Options::wholeFrames},
    {"--verbose", &Options::verbose},
    {"--fahrenheit", &Options::fahrenheit},
};

// The explicit sign check matters because strtoull accepts a leading minus and negates the result,
// so "-1" would otherwise parse as a huge value. errno rejects numbers beyond unsigned long long,
// and the end check rejects trailing text such as "12ms".
bool parseUnsigned(const std::string& text, std::uint64_t& value)
{
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    value = parsed;
    return true;
}

// This rejects trailing text, out-of-range results reported through errno, and the infinities or
// NaN that strtod accepts from text such as "inf" or "nan". A sign is allowed here; each caller
// checks its own range.
bool parseNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// KIND@K is split at the first '@'. KIND must be one of the seven exact names, and K a frame
// number of at least 1, since frames are numbered from 1. For example, "cut@12" gives Cut before
// frame 12, while "cut@0" and "cut" fail.
bool parseInjection(const std::string& text, Injection& injection)
{
    const std::size_t at = text.find('@');
    if (at == std::string::npos)
        return false;
    const std::string kind = text.substr(0, at);
    if (kind == "long")
        injection.kind = FaultKind::Long;
    else if (kind == "short")
        injection.kind = FaultKind::Short;
    else if (kind == "garbage")
        injection.kind = FaultKind::Garbage;
    else if (kind == "nan")
        injection.kind = FaultKind::Nan;
    else if (kind == "stray-before")
        injection.kind = FaultKind::StrayBefore;
    else if (kind == "stray-after")
        injection.kind = FaultKind::StrayAfter;
    else if (kind == "cut")
        injection.kind = FaultKind::Cut;
    else
        return false;
    return parseUnsigned(text.substr(at + 1), injection.frameNumber) && injection.frameNumber >= 1;
}

// K@MS: the frame number must be at least 1, and the gap may be any whole number of milliseconds,
// zero included; for example, "5@40" splits frame 5 with a 40 ms gap.
bool parseSplit(const std::string& text, Split& split)
{
    const std::size_t at = text.find('@');
    return at != std::string::npos && parseUnsigned(text.substr(0, at), split.frameNumber) &&
           split.frameNumber >= 1 && parseUnsigned(text.substr(at + 1), split.gapMs);
}

// Whole-number LO:HI with LO ≤ HI; equal bounds such as "50:50" give a fixed value. The option is
// assigned only after every check passes.
bool parseWholeRange(const std::string& text, std::optional<Range>& range)
{
    const std::size_t colon = text.find(':');
    Range parsed;
    if (colon == std::string::npos || !parseUnsigned(text.substr(0, colon), parsed.low) ||
        !parseUnsigned(text.substr(colon + 1), parsed.high) || parsed.low > parsed.high)
        return false;
    range = parsed;
    return true;
}

// Real-valued bounds that must be non-negative and ordered; the parsed numbers are written
// straight into the caller's two fields.
bool parseRange(const std::string& text, double& low, double& high)
{
    const std::size_t colon = text.find(':');
    return colon != std::string::npos && parseNumber(text.substr(0, colon), low) &&
           parseNumber(text.substr(colon + 1), high) && low >= 0.0 && low <= high;
}

} // namespace

// These are the same spellings parseInjection accepts and the frames log prints; the final return
// covers a value outside the enumerators.
const char* faultName(FaultKind kind)
{
    switch (kind) {
    case FaultKind::Long:
        return "long";
    case FaultKind::Short:
        return "short";
    case FaultKind::Garbage:
        return "garbage";
    case FaultKind::Nan:
        return "nan";
    case FaultKind::StrayBefore:
        return "stray-before";
    case FaultKind::StrayAfter:
        return "stray-after";
    case FaultKind::Cut:
        return "cut";
    }
    return "?";
}

// The help text, headed by the program name as it was invoked.
std::string usage(const char* program)
{
    return std::string("Usage: ") + program +
           " [options]\n"
           "Simulated hot-wire anemometer on a pseudo-terminal. Prints the path of the\n"
           "terminal to open as the first line on stdout, then streams 40-byte frames.\n"
           "\n"
           "  --link PATH            also make PATH a symlink to that terminal (removed on exit)\n"
           "  --interval-ms N        frame start to frame start, default 500\n"
           "  --count N              send N frames, then stay idle until terminated\n"
           "  --start-delay-ms N     wait before the first burst, default 0\n"
           "  --no-pause             frames back to back, paced at 9600 baud, no gaps\n"
           "  --whole-frames         write each burst with one write() instead of 9600-baud "
           "chunks\n"
           "  --inject KIND@K        fault burst before frame K (repeatable); KIND is\n"
           "                         long (41 bytes), short (25 bytes), garbage (1..80 bytes, not "
           "40),\n"
           "                         nan (frame K itself sent with velocity NaN and flow +inf),\n"
           "                         stray-before / stray-after (frame K with 1..8 stray bytes\n"
           "                         in front / behind, one burst), or cut (the first 1..39\n"
           "                         bytes of frame K followed by a pause of only 15..65 ms)\n"
           "  --split K@MS           frame K in two pieces, its second half MS ms after its\n"
           "                         first (repeatable), as a busy system may hand it on\n"
           "  --faults P             before each frame, a random fault of any kind with chance P\n"
           "  --pause-ms LO:HI       a random pause after every burst instead of --interval-ms\n"
           "  --chunk-bytes LO:HI    write bursts in chunks of random size ...\n"
           "  --chunk-gap-ms LO:HI   ... this many ms apart, instead of at 9600 baud\n"
           "  --seed N               noise seed, default 1\n"
           "  --area X               duct area in m2, default 0.38\n"
           "  --velocity-range LO:HI velocity span in m/s, default 2:8\n"
           "  --fahrenheit           temperature unit F instead of C\n"
           "  --log FILE             append received key commands here instead of stderr\n"
           "  --frames-log FILE      append one line per burst sent\n"
           "  --verbose              report bursts and state changes on stderr\n"
           "  --help                 show this text\n"
           "\n"
           "Keys (AA BB code): 05 HOLD/ZERO, 06 FLOW/TEMP, 09 SETUP (CMM/CFM), 0A UNIT-UP,\n"
           "0B UNIT-DOWN, 0D POWER (stop / restart the stream).\n";
}

ParseResult parseOptions(int argc, char** argv, Options& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        bool hasValue = false;
        const std::size_t equals = name.find('=');
        // Only arguments starting with "--" are split, and only at the first '=', so "--link=a=b"
        // yields the value "a=b".
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasValue = true;
        }
        // Uses the inline value if there is one. Otherwise it consumes the next argument,
        // advancing i so the loop skips it, and fails only when no argument is left. It runs only
        // for known value options, so an unknown option never swallows the argument after it.
        const auto takeValue = [&]() {
            if (hasValue)
                return true;
            if (i + 1 >= argc)
                return false;
            value = argv[++i];
            return true;
        };
        const auto bad = [&]() {
            error = "invalid value for " + name + ": '" + value + "'";
            return ParseResult::Error;
        };

        // --help returns as soon as it is reached, but any earlier argument that failed has
        // already returned Error.
        if (name == "--help" || name == "-h")
            return ParseResult::Help;

        bool isSwitch = false;
        for (const auto& [switchName, member] : kSwitches) {
            if (name == switchName) {
                // The flag is set before the inline-value check; that check's Error ends parsing
                // anyway.
                options.*member = true;
                isSwitch = true;
            }
        }
        if (isSwitch) {
            if (hasValue) {
                error = name + " takes no value";
                return ParseResult::Error;
            }
            continue;
        }

        // A name that matches no switch and none of these is an error, and its value is never
        // consumed.
        const bool known = name == "--link" || name == "--log" || name == "--frames-log" ||
                           name == "--interval-ms" || name == "--count" ||
                           name == "--start-delay-ms" || name == "--inject" || name == "--split" ||
                           name == "--seed" || name == "--area" || name == "--velocity-range" ||
                           name == "--faults" || name == "--pause-ms" || name == "--chunk-bytes" ||
                           name == "--chunk-gap-ms";
        if (!known) {
            error = "unknown option " + name;
            return ParseResult::Error;
        }
        if (!takeValue()) {
            error = name + " needs a value";
            return ParseResult::Error;
        }

        if (name == "--link") {
            options.linkPath = value;
        } else if (name == "--log") {
            options.keyLogPath = value;
        } else if (name == "--frames-log") {
            options.framesLogPath = value;
        } else if (name == "--interval-ms") {
            if (!parseUnsigned(value, options.intervalMs))
                return bad();
        } else if (name == "--count") {
            // The count is parsed into a local, so options.count is set only from a valid number.
            // --count 0 is accepted, and run then sends no frames.
            std::uint64_t count = 0;
            if (!parseUnsigned(value, count))
                return bad();
            options.count = count;
        } else if (name == "--start-delay-ms") {
            if (!parseUnsigned(value, options.startDelayMs))
                return bad();
        } else if (name == "--inject") {
            Injection injection;
            if (!parseInjection(value, injection))
                return bad();
            options.injections.push_back(injection);
        } else if (name == "--split") {
            Split split;
            if (!parseSplit(value, split))
                return bad();
            options.splits.push_back(split);
        } else if (name == "--seed") {
            if (!parseUnsigned(value, options.seed))
                return bad();
        } else if (name == "--area") {
            // The area must be strictly positive.
            if (!parseNumber(value, options.area) || options.area <= 0.0)
                return bad();
        } else if (name == "--velocity-range") {
            if (!parseRange(value, options.velocityLow, options.velocityHigh))
                return bad();
        } else if (name == "--faults") {
            // The rate is a probability from 0 to 1 inclusive; 0 makes randomFault return nothing
            // without drawing.
            if (!parseNumber(value, options.faultRate) || options.faultRate < 0.0 ||
                options.faultRate > 1.0)
                return bad();
        } else if (name == "--pause-ms") {
            if (!parseWholeRange(value, options.pauseMs))
                return bad();
        } else if (name == "--chunk-bytes") {
            // A lower bound of zero is refused, because a zero-byte chunk would keep transmit's
            // loop from making progress.
            if (!parseWholeRange(value, options.chunkBytes) || options.chunkBytes->low == 0)
                return bad();
        } else if (name == "--chunk-gap-ms") {
            if (!parseWholeRange(value, options.chunkGapMs))
                return bad();
        }
    }

    // --no-pause paces chunks at 9600 baud, while --whole-frames writes each burst in a single
    // write, so the two modes exclude each other.
    if (options.noPause && options.wholeFrames) {
        error = "--no-pause and --whole-frames cannot be combined";
        return ParseResult::Error;
    }
    // transmit reads chunkGapMs whenever chunkBytes is set, so the two must be given together.
    if (options.chunkBytes.has_value() != options.chunkGapMs.has_value()) {
        error = "--chunk-bytes and --chunk-gap-ms go together";
        return ParseResult::Error;
    }
    // Random chunks replace both the 9600-baud pacing that --no-pause relies on and the single
    // write of --whole-frames.
    if (options.chunkBytes && (options.noPause || options.wholeFrames)) {
        error = "--chunk-bytes cannot be combined with --no-pause or --whole-frames";
        return ParseResult::Error;
    }
    return ParseResult::Run;
}

} // namespace metersim

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace metersim {

enum class FaultKind {
    Long,        // 41 bytes: the frame due next plus one extra byte
    Short,       // the first 25 bytes of the frame due next
    Garbage,     // 1..80 random bytes, never exactly 40
    Nan,         // a full 40-byte frame with velocity NaN and flow +inf; takes frame K's place
    StrayBefore, // 1..8 stray bytes, then the frame due next, in one burst
    StrayAfter,  // the frame due next, then 1..8 stray bytes, in one burst
    Cut,         // the first 1..39 bytes of the frame due next, then only a short pause
};

inline constexpr FaultKind allFaultKinds[] = {
    FaultKind::Long,        FaultKind::Short,      FaultKind::Garbage, FaultKind::Nan,
    FaultKind::StrayBefore, FaultKind::StrayAfter, FaultKind::Cut};

const char* faultName(FaultKind kind);

// --inject KIND@K: sent in its own slot just before frame K (1-based). A Nan
// fault instead replaces frame K itself.
struct Injection
{
    FaultKind kind = FaultKind::Garbage;
    std::uint64_t frameNumber = 1;
};

// A closed range of whole numbers, for random choices.
struct Range
{
    std::uint64_t low = 0;
    std::uint64_t high = 0;
};

// --split K@MS: frame K goes out in two pieces, its first half and, MS ms
// after it, its second half, as a busy system hands a frame on.
struct Split
{
    std::uint64_t frameNumber = 1;
    std::uint64_t gapMs = 0;
};

struct Options
{
    std::string linkPath;      // --link: symlink to the slave end, empty for none
    std::string keyLogPath;    // --log: key command log, empty for stderr
    std::string framesLogPath; // --frames-log: one line per burst sent, empty for none
    std::uint64_t intervalMs = 500;
    std::optional<std::uint64_t> count;
    std::uint64_t startDelayMs = 0;
    bool noPause = false;
    bool wholeFrames = false;
    bool verbose = false;
    bool fahrenheit = false;
    double area = 0.38;
    double velocityLow = 2.0;
    double velocityHigh = 8.0;
    std::uint64_t seed = 1;
    std::vector<Injection> injections; // in command-line order
    std::vector<Split> splits;         // --split
    double faultRate = 0.0;            // --faults: chance of a random fault before each frame
    std::optional<Range> pauseMs;      // --pause-ms: random pause after every burst
    std::optional<Range> chunkBytes;   // --chunk-bytes: random chunk sizes ...
    std::optional<Range> chunkGapMs;   // --chunk-gap-ms: ... delivered this far apart
};

enum class ParseResult { Run, Help, Error };

// Parses argv into `options`; on Error, `error` says why.
ParseResult parseOptions(int argc, char** argv, Options& options, std::string& error);

std::string usage(const char* program);

} // namespace metersim

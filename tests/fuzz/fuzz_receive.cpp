// libFuzzer target: the receive path (synchroniser, decoder, data-model check,
// store) on a line whose bursts, chunking, pauses, stalls and resyncs the
// fuzzer chooses. It stops on any sample that no valid frame sent explains, on
// frames out of order or twice, and on a frame with a quiet time around it
// that was not recorded (see LineCheck).
//
// The input is read as records of 6 bytes:
//   [0] what: 0-5 and 14-15 a valid frame (numbered in order); 6 a frame cut
//       after [1] % 39 + 1 bytes; 7 and 8 a frame with [1] % 8 + 1 stray
//       bytes behind / in front; 9 garbage of 1 to 80 bytes, never 40 ([1]);
//       10 an invalid frame (bad numbers); 11 the last 1 to 39 bytes of a
//       frame ([1]); 12 a stall of [1] * 2 % 301 + 1 ms starting [2] % 64 ms
//       after the next burst would start; 13 a resync [1] % 80 ms after the
//       next burst starts (among its chunks, or after it)
//   [2] chunk size: chunk i has 1 + ([2] + i * ([3] >> 5)) % 64 bytes
//   [3] chunk gap: [3] % 17 ms between chunks
//   [4..5] pause after the burst, little-endian, % 5001 ms; after a burst that
//       is no valid frame at least a quiet time, since bursts closer than that
//       are one burst, and pieces that made up 40 bytes would be a frame.

#include "linecheck.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

constexpr std::int64_t Q = meterlink::FrameSynchroniser::quietTime;

LineCheck::Bytes garbage(std::size_t length, std::uint32_t seed)
{
    LineCheck::Bytes bytes(length);
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::uint8_t& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = std::uint8_t(state >> 24);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TestClock clock;
    static model::SampleStore store(clock);
    LineCheck line(store);
    std::uint32_t frameNumber = 0;
    std::int64_t added = 100; // the latest time given to the line
    std::int64_t now = 100;   // where the next burst starts
    std::int64_t stallEnd = 0;
    std::int64_t pendingResync = -1;

    for (std::size_t at = 0; at + 6 <= size; at += 6) {
        const std::uint8_t* r = data + at;
        const unsigned what = r[0] % 16;
        const std::int64_t pause = (std::int64_t(r[4]) | std::int64_t(r[5]) << 8) % 5001;
        int chunk = 0;
        const LineCheck::Chunking chunks = [&chunk, r] {
            const int bytes = 1 + (r[2] + chunk * (r[3] >> 5)) % 64;
            ++chunk;
            return std::make_pair(bytes, std::int64_t(r[3] % 17));
        };
        const std::int64_t resyncAt = std::exchange(pendingResync, -1);

        LineCheck::Bytes fault;
        switch (what) {
        case 6:
            fault = LineCheck::frameBytes(frameNumber + 1);
            fault.resize(std::size_t(r[1] % 39 + 1));
            break;
        case 7:
        case 8: {
            fault = LineCheck::frameBytes(frameNumber + 1);
            const LineCheck::Bytes stray = garbage(std::size_t(r[1] % 8 + 1), std::uint32_t(at));
            fault.insert(what == 7 ? fault.end() : fault.begin(), stray.begin(), stray.end());
            break;
        }
        case 9: {
            std::size_t length = std::size_t(r[1] % 79 + 1);
            length += length >= 40 ? 1 : 0;
            fault = garbage(length, std::uint32_t(at));
            break;
        }
        case 10:
            added = line.sendInvalidFrame(frameNumber + 1, now, chunks, resyncAt);
            now = added + std::max(pause, Q);
            continue;
        case 11: {
            const LineCheck::Bytes frame = LineCheck::frameBytes(frameNumber + 3);
            fault.assign(frame.end() - (r[1] % 39 + 1), frame.end());
            break;
        }
        case 12: {
            const std::int64_t from = std::max({added, now + r[2] % 64, stallEnd});
            stallEnd = from + r[1] * 2 % 301 + 1;
            line.stall(from, stallEnd);
            pendingResync = resyncAt;
            continue;
        }
        case 13: // among the chunks of the next burst, or after it
            pendingResync = now + r[1] % 80;
            continue;
        default:
            added = line.sendFrame(++frameNumber, now, chunks, resyncAt);
            now = added + pause;
            continue;
        }
        added = line.sendFault(fault, now, chunks, resyncAt);
        now = added + std::max(pause, Q);
    }
    if (pendingResync >= 0)
        line.resync(std::max(added, pendingResync));
    if (!line.finish()) {
        std::fprintf(stderr, "receive path: %s\n", line.failure().c_str());
        std::abort();
    }
    return 0;
}

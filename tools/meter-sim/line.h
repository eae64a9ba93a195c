#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace metersim {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

// Raised by the SIGTERM/SIGINT/SIGHUP handler installed by installStopSignals().
bool stopRequested();

// Installs handlers that request a clean stop; they also wake any Line wait.
// Returns false if the handlers could not be installed.
bool installStopSignals();

// The simulator's side of the serial line (the pty master): every wait and
// every write here also serves the program's key commands, which arrive on the
// same descriptor, and returns early once a stop is requested.
class Line
{
public:
    // Called with each chunk of bytes received from the program.
    using Receiver = std::function<void(const std::uint8_t* data, std::size_t size)>;

    Line(int masterFd, Receiver receiver);

    // Serves input until `deadline`, or until `wakeWhen` (checked after every
    // received chunk) returns true. Returns false when a stop was requested.
    bool pauseUntil(TimePoint deadline, const std::function<bool()>& wakeWhen = {});

    // Writes without ever blocking on the descriptor. When the receive buffer
    // of the program's end is full, waits at most `kStallTimeout` for room
    // (serving input), then gives up. Returns the number of bytes written:
    // less than `size` after a stall, a write error or a stop request.
    std::size_t write(const std::uint8_t* data, std::size_t size);

    static constexpr std::chrono::milliseconds kStallTimeout{100};

private:
    // Waits for input, a stop signal, `deadline` or (if wantWritable) room to
    // write; serves input that arrived. Returns true if the line is writable.
    bool waitOnce(TimePoint deadline, bool wantWritable);
    void readInput();

    const int m_master;
    const Receiver m_receiver;
    TimePoint m_inputQuietUntil{}; // after a read error, stop polling input for a moment
};

} // namespace metersim

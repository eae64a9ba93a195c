#pragma once

#include <cstdint>

namespace meterlink {

// Finds the meter's frames in the byte stream by timing alone: a frame is a
// burst of exactly 40 bytes with the line silent for at least quietTime before
// its first byte and after its last byte. Anything else is a burst that is
// discarded whole: cut short, too long, garbage, or bytes whose timing cannot
// be told apart from such a burst.
//
// Plain logic, no port and no timer: the serial side tells it when bytes
// arrive and when time passes, and it answers what to do with the bytes. All
// times are milliseconds of one monotonic clock.
//
// What it can know about time. Bytes are seen only when the receiving side
// runs: the n bytes of one arrival came in at some moment after the previous
// event (arrival, tick, open or discard) and at or before the arrival's own
// time. A tick says the input was found empty at its time. So a stretch of
// silence is proven only by a tick, and a busy receiver that collects bytes
// late can never make two bursts look like one frame: an arrival that may
// hide a quiet gap taints its burst, and the tainted burst is discarded.
//
// Frames that could not be proven whole. The way from the meter to the
// receiver may hold bytes back and hand them on later: a USB bridge's driver
// or a pseudo-terminal passes them through a worker of the system, which a
// busy machine can keep from running. One frame then reaches the receiver as
// two or more pieces with quiet between them, each discarded as short; or
// together with a burst before or after it, discarded as long; or read late,
// or thrown away by a resync. No timing seen here tells such a frame from a
// fault of the meter, so none of it is ever taken, but it is counted. Every
// byte of a frame that the meter sent and that was not taken lies among the
// bytes discarded since the last frame taken (a frame taken is a burst of its
// own, so no other frame reaches into it), and they hold 40 bytes for each
// such frame: one frame counted for every 40 bytes discarded since the last
// frame taken never misses one. A fault of the meter of 40 bytes or more
// (a frame with stray bytes, garbage) counts too: it may hold a frame. A
// burst cut short between two frames taken does not: it cannot. Not counted:
// what came before the line was first found quiet after the port opened (a
// port opened while the meter sends meets it in the middle of a burst), and
// what was left unread while not accepting (the recording has ended).
class FrameSynchroniser
{
public:
    static constexpr int frameSize = 40;

    // Q, the quiet time that separates bursts, in ms. It must be longer than
    // the longest gap inside one burst as the receiver sees it, and shorter
    // than the pauses between frames:
    // - At 9600 baud a byte takes 1.04 ms, a frame 42 ms on the wire. A
    //   USB-serial bridge hands the bytes of a burst over in chunks, at
    //   intervals up to its latency timer: commonly 1 to 16 ms.
    // - The receiver waits on the port on a thread of its own and stamps each
    //   chunk when its wait returns, so a chunk is known to have come in at
    //   most W before its stamp, W being how late the thread ran: measured
    //   where the system tells (ReceiveLoop), else taken as 12 ms. A chunk
    //   then may lie up to 16 + W ms after the one before it as stamped, and
    //   the earlier chunk may have come W before its own stamp: two chunks of
    //   one burst look at most 16 + 2 W = 40 ms apart when W = 12 ms.
    // - The meter pauses about 450 ms between frames, ten times as long; bursts
    //   40 ms apart are still told apart.
    // A frame is therefore taken about 40 ms after its last byte, when a wait
    // that ends then finds the line still silent.
    static constexpr std::int64_t quietTime = 40;

    enum class State {
        Closed,        // no port
        Synchronising, // no quiet gap proven yet since the port opened, a
                       // resync, or a burst that cannot be a frame began
        Receiving,     // in step: the next burst starts after a proven quiet gap
    };

    // What to do with the bytes of an arrival.
    enum class Arrival {
        Keep,  // hold them: with those held before, they may still be a frame
        Drop,  // throw them and everything held away: the burst cannot be a frame
        Leave, // not accepting: leave them unread
    };

    // Why a burst was discarded, for the log.
    enum class Reason {
        None,
        Short,        // fewer than 40 bytes
        Long,         // more than 40 bytes
        NoQuietAhead, // 40 bytes, but no quiet gap was proven before them
        Merged,       // 40 bytes, but an arrival may have hidden a quiet gap
        Resync,       // thrown away by a resync
    };

    struct Decision
    {
        enum Action {
            Wait,      // nothing to do yet
            TakeFrame, // the 40 bytes held are a frame
            Discard,   // the bytes held (if any) are not a frame
        } action = Wait;
        int burstBytes = 0; // Discard: how many bytes the burst held in all
        Reason reason = Reason::None;
        // Discard: how many more frames could not be proven whole with this
        // burst, and when the bytes thrown away for them came in: the first
        // after unprovenFrom, the last by unprovenTo.
        int unproven = 0;
        std::int64_t unprovenFrom = 0;
        std::int64_t unprovenTo = 0;
    };

    // The port opened at now: nothing is known of what came before.
    void open(std::int64_t now);
    void close();

    // count bytes arrived, read at now; the first of them had come by
    // firstBy (-1: by now). They came after the previous event.
    Arrival bytesArrived(int count, std::int64_t now, std::int64_t firstBy = -1);

    // Time passed: the receiver looked at now and found no byte waiting.
    Decision tick(std::int64_t now);

    // Throws the current burst away (a resync after the receiver was busy,
    // or the serial side lost bytes), with unreadBytes that came in after the
    // previous event and were never handed over. A Discard (reason Resync)
    // when there were bytes, else Wait; the next burst needs a proven quiet
    // gap before it.
    Decision discard(std::int64_t now, int unreadBytes = 0);

    // While not accepting (the store is full) arrivals are left unread and
    // ticks do nothing. Accepting again starts over like a discard.
    void setAccepting(bool accepting, std::int64_t now);
    bool isAccepting() const { return m_accepting; }

    // When a look will decide the burst in progress, or put the line in step
    // after an open or a discard; -1 when in step with no burst in progress
    // or not accepting. Until then, looks only note the time.
    std::int64_t deadline() const;

    State state() const;

    // Frames that could not be proven whole since this synchroniser was
    // made (see above).
    std::int64_t unprovenFrames() const { return m_unproven; }

private:
    void startOver(std::int64_t now);
    // Counts `bytes` discarded, the first of them came in after `from` and
    // the last by `to`, into the decision.
    void countDiscarded(Decision& decision, int bytes, std::int64_t from, std::int64_t to);

    bool m_open = false;
    bool m_accepting = true;
    bool m_inStep = false;        // a quiet gap was proven after the last byte
    std::int64_t m_lastEvent = 0; // time of the latest call
    std::int64_t m_lastByte = 0;  // latest time a byte may have arrived

    // The burst in progress; m_burstBytes == 0 when there is none.
    int m_burstBytes = 0;
    bool m_quietAhead = false;    // began after a proven quiet gap
    bool m_merged = false;        // an arrival may have hidden a quiet gap
    std::int64_t m_chunkFrom = 0; // the latest arrival came in after this time
    std::int64_t m_burstFrom = 0; // the burst's first arrival came in after this time

    // The bytes discarded since the last frame taken, less 40 for each frame
    // counted for them; counted once the line was found quiet after opening.
    bool m_counting = false;
    int m_lostBytes = 0;
    std::int64_t m_lostFrom = 0; // the first of them came in after this time
    std::int64_t m_unproven = 0;
};

} // namespace meterlink

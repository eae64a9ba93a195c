// The timing rule that finds frames, proven in simulated time: a frame is a
// burst of exactly 40 bytes with a quiet time before and after it.

#include "framesynchroniser.h"
#include "linecheck.h"
#include "receiversim.h"

#include <QtTest>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

using meterlink::FrameSynchroniser;
using Bytes = ReceiverSim::Bytes;

namespace {

// Every timing in the rows is written relative to the synchroniser's own quiet time, so the rows
// follow it if it changes. The row names that say "41 ms" read `Q + 1` that way.
constexpr std::int64_t Q = FrameSynchroniser::quietTime;

// What the line carries in one scenario, in time order, and what the receiver
// does meanwhile. Bursts are split into chunks of `chunkSize` bytes, `chunkGap`
// ms apart; a pause runs from a burst's last chunk to the next one's first.
class Script
{
public:
    // One timed event of a scenario. `until` is used only by Stall and `bytes` only by Chunk.
    struct Step
    {
        enum Kind { Chunk, Stall, Resync, StoreFull } kind;
        std::int64_t at;
        std::int64_t until;
        Bytes bytes;
    };

    // Changes the split for bursts added after this call; steps that were already added keep the
    // chunking they had.
    Script& chunks(int size, std::int64_t gap)
    {
        m_chunkSize = size;
        m_chunkGap = gap;
        return *this;
    }
    // A pause is measured from the last chunk sent, not from `m_now`. After a frame in 8-byte
    // chunks 8 ms apart from 100, `pause(450)` starts the next burst at 132 + 450 = 582. A
    // negative pause moves the start earlier: `pause(-95)` from 100 starts at 5.
    Script& pause(std::int64_t ms)
    {
        m_now = m_last + ms;
        return *this;
    }
    // The frame's number can be read back from its bytes 36 to 39, which is how `run` names the
    // frames taken.
    Script& frame(std::uint32_t k) { return burst(LineCheck::frameBytes(k)); }
    // The first `bytes` bytes of frame k, as when the meter stops in the middle.
    Script& cut(std::uint32_t k, int bytes)
    {
        Bytes part = LineCheck::frameBytes(k);
        // Keeps only the first `bytes` bytes; the rest of the frame is never sent.
        part.resize(std::size_t(bytes));
        return burst(part);
    }
    // Frame k with `count` stray bytes behind it or in front of it.
    Script& stray(std::uint32_t k, int count, bool inFront)
    {
        Bytes bytes = LineCheck::frameBytes(k);
        const Bytes extra(std::size_t(count), 0x5A);
        // `inFront` picks whether the stray bytes go before the frame's first byte or after its
        // last.
        bytes.insert(inFront ? bytes.begin() : bytes.end(), extra.begin(), extra.end());
        return burst(bytes);
    }
    // Frame k in pieces of the given sizes, `gap` ms from one piece's last
    // chunk to the next one's first, as a busy system may hand it on; bytes
    // beyond the frame's 40 are stray ones.
    Script& pieces(std::uint32_t k, const QList<int>& sizes, std::int64_t gap)
    {
        Bytes bytes = LineCheck::frameBytes(k);
        // `from` is the offset of the next piece within the frame's bytes.
        std::size_t from = 0;
        for (const int size : sizes) {
            // A pause is placed only between pieces, never before the first one, which starts
            // wherever the script stands.
            if (from > 0)
                pause(gap);
            // Pads with stray bytes when the sizes add up to more than the frame. For sizes {30,
            // 20}, the second piece reaches byte 50, so 10 bytes of 0x5A are appended.
            bytes.resize(std::max(bytes.size(), from + std::size_t(size)), 0x5A);
            // Each piece is a burst of its own, split by the current chunk size and gap.
            burst(Bytes(bytes.begin() + std::ptrdiff_t(from),
                        bytes.begin() + std::ptrdiff_t(from + std::size_t(size))));
            from += std::size_t(size);
        }
        return *this;
    }
    Script& garbage(int count)
    {
        Bytes bytes;
        for (int i = 0; i < count; ++i)
            bytes.push_back(std::uint8_t(i * 151 + 7));
        return burst(bytes);
    }
    Script& burst(const Bytes& bytes)
    {
        // Chunks start at `m_now` and are `m_chunkGap` apart. Forty bytes in 8-byte chunks 8 ms
        // apart from 100 give chunks at 100, 108, 116, 124 and 132, and `m_last` becomes 132.
        std::int64_t at = m_now;
        for (std::size_t sent = 0; sent < bytes.size(); sent += std::size_t(m_chunkSize)) {
            const auto end =
                bytes.begin() +
                std::ptrdiff_t(std::min(bytes.size(), sent + std::size_t(m_chunkSize)));
            m_steps.push_back(
                {Step::Chunk, at, at, Bytes(bytes.begin() + std::ptrdiff_t(sent), end)});
            m_last = at;
            at += m_chunkGap;
        }
        // The next burst, if no pause comes between, starts at the same millisecond as this one's
        // last chunk. An empty burst adds no step and also resets a pending pause, since `m_now`
        // returns to `m_last`.
        m_now = m_last;
        return *this;
    }
    // The receiver is busy for `length` ms from `from` ms after where the next
    // burst starts (after a burst and no pause: its last chunk).
    Script& stall(std::int64_t from, std::int64_t length)
    {
        // Timed from `m_now`. After a frame ending at 132 and `pause(450)`, `stall(-10, 300)` runs
        // from 572 to 872, which holds back the whole of the next burst.
        m_steps.push_back({Step::Stall, m_now + from, m_now + from + length, {}});
        return *this;
    }
    // A resync `before` ms before the last chunk (0: right after it).
    Script& resync(std::int64_t before)
    {
        // Timed from `m_last`, so a positive value falls inside the last burst and a negative one
        // falls after it. After a last chunk at 614, `resync(12)` is at 602, and `resync(-100)`
        // after one at 132 is at 232.
        m_steps.push_back({Step::Resync, m_last - before, 0, {}});
        return *this;
    }
    Script& storeFull()
    {
        // Takes effect at `m_now`, which is where the next burst would start once any pause before
        // this call is counted.
        m_steps.push_back({Step::StoreFull, m_now, 0, {}});
        return *this;
    }

    // Runs the scenario; returns the numbers of the frames taken, in order
    // (0 for 40 bytes that are no frame sent).
    QList<int> run(ReceiverSim& receiver) const
    {
        // Stalls and resyncs may be timed before chunks that were added earlier, so the steps are
        // sorted on a copy by time. The sort is stable so that, at the same millisecond, steps
        // keep the order they were added in.
        std::vector<Step> steps = m_steps;
        std::stable_sort(steps.begin(), steps.end(),
                         [](const Step& a, const Step& b) { return a.at < b.at; });
        QList<int> taken;
        // Replaces any earlier handler on the receiver. The frame's number is read from bytes 36
        // to 39, least significant byte first.
        receiver.onFrame = [&taken](const Bytes& bytes, const meterlink::MeterReading&,
                                    std::int64_t) {
            std::uint32_t tag = 0;
            for (int i = 0; i < 4; ++i)
                tag |= std::uint32_t(bytes[std::size_t(36 + i)]) << (8 * i);
            // Records 0 when the number is 0 or when the bytes differ from the frame sent with
            // that number, so any 40 bytes taken that are not a sent frame fail the row.
            taken << (tag > 0 && bytes == LineCheck::frameBytes(tag) ? int(tag) : 0);
        };
        for (const Step& step : steps) {
            switch (step.kind) {
            case Step::Chunk:
                receiver.addBytes(step.at, step.bytes);
                break;
            case Step::Stall:
                receiver.addStall(step.at, step.until);
                break;
            case Step::Resync:
                receiver.resync(step.at);
                break;
            case Step::StoreFull:
                receiver.setAccepting(false, step.at);
                break;
            }
        }
        // Every row expects its final frame among those taken even with no pause after it, so the
        // scenario depends on `finish` for that last burst.
        receiver.finish();
        return taken;
    }

    // The time of the last chunk added, used to predict when a frame is taken.
    std::int64_t lastChunk() const { return m_last; }

private:
    std::vector<Step> m_steps;
    int m_chunkSize = 40;
    std::int64_t m_chunkGap = 0;
    std::int64_t m_now = 100; // the port opens at 0
    std::int64_t m_last = 100;
};

} // namespace

// Lets whole Script objects travel as a column in the data-driven rows.
Q_DECLARE_METATYPE(Script)

class TestFrameSynchroniser : public QObject
{
    Q_OBJECT
private slots:
    void timedScenarios_data();
    void timedScenarios();
    void garbageOfAnyLengthButAFrameIsDiscarded();
    void frameIsTakenAQuietTimeAfterItsLastByte();
    void statesFollowTheLine();
    void discardedBurstsSayWhy();
    void randomLinesNeverYieldAWrongSample();
};

void TestFrameSynchroniser::timedScenarios_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QList<int>>("frames");
    // Frames that could not be proven whole: one for every 40 bytes thrown
    // away since the last frame taken.
    QTest::addColumn<int>("unproven");

    // One chunk per frame and long pauses: every frame is taken and nothing is counted.
    QTest::newRow("frames in one chunk each")
        << Script().frame(1).pause(450).frame(2).pause(450).frame(3) << QList<int>{1, 2, 3} << 0;
    QTest::newRow("frames in 1-byte chunks 1 ms apart")
        << Script().chunks(1, 1).frame(1).pause(450).frame(2) << QList<int>{1, 2} << 0;
    QTest::newRow("frames in 8-byte chunks 8 ms apart")
        << Script().chunks(8, 8).frame(1).pause(450).frame(2) << QList<int>{1, 2} << 0;
    QTest::newRow("frames in 8-byte chunks 16 ms apart")
        << Script().chunks(8, 16).frame(1).pause(450).frame(2) << QList<int>{1, 2} << 0;
    // A pause 1 ms longer than the quiet time is enough to keep the frames apart.
    QTest::newRow("frames a quiet time and 1 ms apart")
        << Script().chunks(8, 8).frame(1).pause(Q + 1).frame(2).pause(Q + 1).frame(3)
        << QList<int>{1, 2, 3} << 0;

    // The 24-byte burst is thrown away but is shorter than a frame, so no frame is counted as not
    // proven.
    QTest::newRow("burst cut after 24 bytes, then frames 41 ms apart") << Script()
                                                                              .chunks(8, 8)
                                                                              .frame(1)
                                                                              .pause(Q + 1)
                                                                              .cut(2, 24)
                                                                              .pause(Q + 1)
                                                                              .frame(3)
                                                                              .pause(Q + 1)
                                                                              .frame(4)
                                                                       << QList<int>{1, 3, 4} << 0;
    QTest::newRow("burst cut after 24 bytes, then frames 450 ms apart") << Script()
                                                                               .chunks(8, 8)
                                                                               .frame(1)
                                                                               .pause(450)
                                                                               .cut(2, 24)
                                                                               .pause(450)
                                                                               .frame(3)
                                                                               .pause(450)
                                                                               .frame(4)
                                                                        << QList<int>{1, 3, 4} << 0;

    // Forty-one bytes thrown away give one count, one for every whole 40.
    QTest::newRow("41 bytes: one stray byte behind a frame")
        << Script().chunks(8, 8).frame(1).pause(Q + 1).stray(2, 1, false).pause(Q + 1).frame(3)
        << QList<int>{1, 3} << 1;
    QTest::newRow("48 bytes: stray bytes behind a frame, 41 ms pauses")
        << Script().chunks(8, 8).frame(1).pause(Q + 1).stray(2, 8, false).pause(Q + 1).frame(3)
        << QList<int>{1, 3} << 1;
    QTest::newRow("48 bytes: stray bytes behind a frame, 450 ms pauses")
        << Script().chunks(8, 8).frame(1).pause(450).stray(2, 8, false).pause(450).frame(3)
        << QList<int>{1, 3} << 1;
    QTest::newRow("48 bytes: stray bytes in front of a frame")
        << Script().chunks(8, 8).frame(1).pause(Q + 1).stray(2, 8, true).pause(Q + 1).frame(3)
        << QList<int>{1, 3} << 1;
    // With 1-byte chunks 1 ms apart, 47 bytes still form one burst, since no gap reaches the quiet
    // time.
    QTest::newRow("47 bytes, one byte at a time")
        << Script().chunks(1, 1).frame(1).pause(Q + 1).stray(2, 7, false).pause(Q + 1).frame(3)
        << QList<int>{1, 3} << 1;
    QTest::newRow("47 bytes in one chunk")
        << Script().frame(1).pause(Q + 1).stray(2, 7, true).pause(Q + 1).frame(3)
        << QList<int>{1, 3} << 1;

    // The pause equals the 8 ms chunk gap, so the three frames form one 120-byte burst: none are
    // taken, and 120 / 40 gives 3.
    QTest::newRow("frames back to back, no pauses")
        << Script().chunks(8, 8).frame(1).pause(8).frame(2).pause(8).frame(3) << QList<int>{} << 3;
    // An arrival is known to the millisecond: a pause of exactly a quiet time
    // may have been 1 ms shorter.
    QTest::newRow("pauses exactly a quiet time long join the frames")
        << Script().chunks(8, 8).frame(1).pause(Q).frame(2).pause(Q).frame(3).pause(450).frame(4)
        << QList<int>{4} << 3;
    // Frames 2 and 3 join into 80 bytes, which counts 2, while frames 1 and 4 are set apart by
    // their long pauses.
    QTest::newRow("pause 1 ms shorter than a quiet time joins two frames") << Script()
                                                                                  .chunks(8, 8)
                                                                                  .frame(1)
                                                                                  .pause(450)
                                                                                  .frame(2)
                                                                                  .pause(Q - 1)
                                                                                  .frame(3)
                                                                                  .pause(450)
                                                                                  .frame(4)
                                                                           << QList<int>{1, 4} << 2;
    // Silence of several seconds keeps the synchroniser in step, so each frame after it is still
    // taken.
    QTest::newRow("pauses of 4 s and more")
        << Script().chunks(8, 8).frame(1).pause(4000).frame(2).pause(5000).frame(3)
        << QList<int>{1, 2, 3} << 0;
    // The cut burst starts at 5, just after the port opened at 0, with no quiet time proven ahead
    // of it. It is lost without a count, and frame 2 is taken.
    QTest::newRow("opened in the middle of a burst")
        << Script().pause(-95).cut(1, 16).pause(450).frame(2) << QList<int>{2} << 0;

    // The store is marked full at 232, 100 ms after frame 1's last chunk. Later frames are neither
    // taken nor counted.
    QTest::newRow("store full: nothing more is taken") << Script()
                                                              .chunks(8, 8)
                                                              .frame(1)
                                                              .pause(100)
                                                              .storeFull()
                                                              .pause(350)
                                                              .frame(2)
                                                              .pause(450)
                                                              .frame(3)
                                                       << QList<int>{1} << 0;
    // Frame 2's chunks run from 582 to 614 and the resync falls at 602, in the middle of it. Frame
    // 2 is lost and counted once.
    QTest::newRow("resync while a frame is arriving")
        << Script().chunks(8, 8).frame(1).pause(450).frame(2).resync(12).pause(450).frame(3)
        << QList<int>{1, 3} << 1;
    // The resync falls 100 ms after frame 1's last chunk, in the pause, so no bytes are lost.
    QTest::newRow("resync between frames")
        << Script().chunks(8, 8).frame(1).resync(-100).pause(450).frame(2) << QList<int>{1, 2} << 0;

    // A stall makes bytes wait and arrive together; their timing is lost.
    QTest::newRow("stall merging two frames loses both") << Script()
                                                                .chunks(8, 8)
                                                                .frame(1)
                                                                .pause(450)
                                                                .stall(-10, 300)
                                                                .frame(2)
                                                                .pause(40)
                                                                .frame(3)
                                                                .pause(450)
                                                                .frame(4)
                                                         << QList<int>{1, 4} << 2;
    // The 24 cut bytes and the 16 garbage bytes come out of the stall together, 40 bytes in all.
    // They are not taken, though they are counted once.
    QTest::newRow("stall merging a cut burst and a stray piece of 40 bytes in all")
        << Script()
               .chunks(8, 8)
               .frame(1)
               .pause(450)
               .stall(-10, 300)
               .cut(2, 24)
               .pause(40)
               .garbage(16)
               .pause(450)
               .frame(3)
        << QList<int>{1, 3} << 1;
    // The cut burst's chunks are at 582, 590, 598 and 606, and the stall runs from 596 to 696. It
    // holds back the last two chunks together with the garbage at 656, and those 40 bytes in all
    // count 1.
    QTest::newRow("stall holding back the end of a burst") << Script()
                                                                  .chunks(8, 8)
                                                                  .frame(1)
                                                                  .pause(450)
                                                                  .cut(2, 32)
                                                                  .stall(-10, 100)
                                                                  .pause(50)
                                                                  .garbage(8)
                                                                  .pause(450)
                                                                  .frame(3)
                                                           << QList<int>{1, 3} << 1;
    // The stall from 572 to 872 covers all of frame 2, so its 40 bytes arrive in one read with no
    // timing that proves them a frame.
    QTest::newRow("frame read in one piece after a stall is not trusted")
        << Script().chunks(8, 8).frame(1).pause(450).stall(-10, 300).frame(2).pause(450).frame(3)
        << QList<int>{1, 3} << 1;
    // The stall runs from 142 to 442, 10 ms after frame 1's last byte, and frame 2 (332 to 364)
    // arrives wholly inside it. Frame 1 and frame 2 are both lost, and only frame 3 is taken.
    QTest::newRow("stall right after a frame while the next comes in loses both")
        << Script().chunks(8, 8).frame(1).stall(10, 300).pause(200).frame(2).pause(450).frame(3)
        << QList<int>{3} << 2;
    // The stall runs from 594 to 600, 6 ms inside frame 2's chunks from 582 to 614, and the frame
    // is still taken.
    QTest::newRow("short stall inside a frame keeps it")
        << Script().chunks(8, 8).frame(1).pause(450).frame(2).stall(-20, 6).pause(450).frame(3)
        << QList<int>{1, 2, 3} << 0;
    // The system tells how long the receiver waited after its bytes woke it.
    QTest::newRow("receiver held up 34 ms inside a frame, woken by its bytes, keeps it")
        << Script().chunks(8, 8).frame(1).pause(450).frame(2).stall(-16, 34).pause(450).frame(3)
        << QList<int>{1, 2, 3} << 0;
    // Unlike the stall that loses two frames, nothing arrives during this one from 137 to 387, so
    // frame 1 keeps its quiet time and is taken.
    QTest::newRow("stall after a frame's last byte keeps it")
        << Script().chunks(8, 8).frame(1).stall(5, 250).pause(450).frame(2) << QList<int>{1, 2}
        << 0;

    // A busy system hands a frame on in pieces with quiet between them: each
    // piece is short and thrown away, and the frame is counted.
    QTest::newRow("frame in two pieces 60 ms apart")
        << Script().chunks(8, 8).frame(1).pause(450).pieces(2, {20, 20}, 60).pause(450).frame(3)
        << QList<int>{1, 3} << 1;
    // Each piece comes in one chunk. The 12 and 28 bytes add up to 40 and count once, even 300 ms
    // apart.
    QTest::newRow("frame in two pieces 300 ms apart")
        << Script().frame(1).pause(450).pieces(2, {12, 28}, 300).pause(450).frame(3)
        << QList<int>{1, 3} << 1;
    // Each gap between the pieces is longer than a quiet time, yet the 10 + 15 + 15 bytes still
    // count as one frame.
    QTest::newRow("frame in three pieces") << Script()
                                                  .chunks(8, 8)
                                                  .frame(1)
                                                  .pause(450)
                                                  .pieces(2, {10, 15, 15}, Q + 1)
                                                  .pause(450)
                                                  .frame(3)
                                           << QList<int>{1, 3} << 1;
    // The sums of 30 + 10 and 5 + 35 make two frames, so the count is 2, even with 200 ms between
    // them.
    QTest::newRow("two frames in pieces, one after the other") << Script()
                                                                      .frame(1)
                                                                      .pause(450)
                                                                      .pieces(2, {30, 10}, 50)
                                                                      .pause(200)
                                                                      .pieces(3, {5, 35}, 50)
                                                                      .pause(450)
                                                                      .frame(4)
                                                               << QList<int>{1, 4} << 2;
    // Pieces that make up less than a frame cannot hold one: a burst the
    // meter cut short, handed on in pieces.
    QTest::newRow("pieces of fewer than 40 bytes")
        << Script().chunks(8, 8).frame(1).pause(450).pieces(2, {15, 10}, 60).pause(450).frame(3)
        << QList<int>{1, 3} << 0;
    // More than 40 may be a frame with a stray byte, cut in pieces.
    QTest::newRow("pieces of more than 40 bytes")
        << Script().frame(1).pause(450).pieces(2, {30, 20}, 60).pause(450).frame(3)
        << QList<int>{1, 3} << 1;
    // A short fault of the meter between two frames taken holds no frame.
    QTest::newRow("short burst from the meter, between frames")
        << Script().frame(1).pause(450).cut(2, 25).pause(450).frame(3) << QList<int>{1, 3} << 0;
    // Two of them cannot be told from a frame in two pieces.
    QTest::newRow("two short bursts that make up 40 bytes")
        << Script().frame(1).pause(450).cut(2, 25).pause(450).cut(3, 15).pause(450).frame(4)
        << QList<int>{1, 4} << 1;
    // Frame 3 is taken between the 25-byte and the 15-byte bursts, so the bytes thrown away are
    // counted again from zero, and the two bursts never add up to 40.
    QTest::newRow("pieces with a frame taken between them are not joined")
        << Script()
               .frame(1)
               .pause(450)
               .cut(2, 25)
               .pause(450)
               .frame(3)
               .pause(450)
               .cut(4, 15)
               .pause(450)
               .frame(5)
        << QList<int>{1, 3, 5} << 0;
}

void TestFrameSynchroniser::timedScenarios()
{
    QFETCH(Script, script);
    QFETCH(QList<int>, frames);
    QFETCH(int, unproven);
    ReceiverSim receiver;
    // Checks the frames taken first; both counts below must then agree, the receiver's own and the
    // synchroniser's.
    QCOMPARE(script.run(receiver), frames);
    QCOMPARE(receiver.unprovenFrames(), unproven);
    QCOMPARE(std::int64_t(unproven), receiver.synchroniser().unprovenFrames());
}

void TestFrameSynchroniser::garbageOfAnyLengthButAFrameIsDiscarded()
{
    // Every garbage length from 1 to 80 bytes except 40, between two frames with a quiet time on
    // both sides.
    for (int length = 1; length <= 80; ++length) {
        if (length == FrameSynchroniser::frameSize)
            continue; // 40 bytes between two silences are a frame by timing
        // With 64-byte chunks, any length up to 64 arrives in one chunk, so one chunk and many
        // chunks are both covered.
        for (const int chunk : {1, 8, 64}) {
            ReceiverSim receiver;
            const QList<int> taken = Script()
                                         .chunks(chunk, 8)
                                         .frame(1)
                                         .pause(Q + 1)
                                         .garbage(length)
                                         .pause(Q + 1)
                                         .frame(2)
                                         .run(receiver);
            QVERIFY2(
                taken == (QList<int>{1, 2}),
                qPrintable(
                    QStringLiteral("%1 garbage bytes in %2-byte chunks").arg(length).arg(chunk)));
            // The garbage must be thrown away as one burst holding all of its bytes, not split
            // into several.
            QCOMPARE(int(receiver.discarded.size()), 1);
            QCOMPARE(receiver.discarded.front().bytes, length);
        }
    }
}

void TestFrameSynchroniser::frameIsTakenAQuietTimeAfterItsLastByte()
{
    // Run only to learn the last chunk's time, which is 132 for five 8-byte chunks from 100.
    const Script script = Script().chunks(8, 8).frame(1);
    ReceiverSim receiver;
    std::int64_t takenAt = -1;
    script.run(receiver); // sets its own onFrame; run the bytes again below
    // A second receiver, because `run` installs its own `onFrame` on the receiver it is given.
    ReceiverSim timed;
    timed.onFrame = [&takenAt](const Bytes&, const meterlink::MeterReading&, std::int64_t at) {
        takenAt = at;
    };
    const Bytes frame = LineCheck::frameBytes(1);
    // The same five chunks at 100, 108, ..., 132, passed as pointer and length.
    for (int i = 0; i < 5; ++i)
        timed.addBytes(100 + 8 * i, frame.data() + 8 * i, 8);
    timed.finish();
    // The frame is taken exactly a quiet time after its last byte, at 132 + Q.
    QCOMPARE(takenAt, script.lastChunk() + Q);
}

void TestFrameSynchroniser::statesFollowTheLine()
{
    using State = FrameSynchroniser::State;
    FrameSynchroniser sync;
    // Before `open`, a deadline of -1 means the synchroniser asks for no wake-up.
    QCOMPARE(sync.state(), State::Closed);
    QCOMPARE(sync.deadline(), std::int64_t(-1));
    // Opening at 0 asks for a wake-up at Q, so a quiet time of silence must pass before the line
    // is trusted.
    sync.open(0);
    QCOMPARE(sync.deadline(), Q);
    QCOMPARE(sync.state(), State::Synchronising);
    // One millisecond before the deadline, the line is not yet proven quiet.
    QCOMPARE(sync.tick(Q - 1).action, FrameSynchroniser::Decision::Wait);
    QCOMPARE(sync.state(), State::Synchronising);
    sync.tick(Q);
    QCOMPARE(sync.state(), State::Receiving);
    QCOMPARE(sync.deadline(), std::int64_t(-1)); // in step: nothing to wait for

    // Ticks every 8 ms with no bytes while in step; these change nothing.
    for (std::int64_t t = Q + 8; t < 100; t += 8)
        sync.tick(t);
    // Forty bytes at 100 are kept, and the deadline becomes 100 + Q, to prove the silence after
    // them.
    QCOMPARE(sync.bytesArrived(40, 100), FrameSynchroniser::Arrival::Keep);
    QCOMPARE(sync.state(), State::Receiving);
    QCOMPARE(sync.deadline(), 100 + Q);
    // One more byte before that deadline makes the burst longer than a frame, so it is dropped and
    // the synchroniser falls back to Synchronising.
    QCOMPARE(sync.bytesArrived(1, 104), FrameSynchroniser::Arrival::Drop);
    QCOMPARE(sync.state(), State::Synchronising); // the burst has lost its boundaries
    // A quiet time after the last byte at 104 closes the bad burst with Discard and puts the
    // synchroniser back in step.
    QCOMPARE(sync.tick(104 + Q).action, FrameSynchroniser::Decision::Discard);
    QCOMPARE(sync.state(), State::Receiving);

    // A discard asked for by the caller starts over and waits for silence again.
    QCOMPARE(sync.discard(200).action, FrameSynchroniser::Decision::Wait);
    QCOMPARE(sync.state(), State::Synchronising);
    // Once the store stops accepting at 300, bytes are left alone and no wake-up is asked for.
    sync.setAccepting(false, 300);
    QCOMPARE(sync.bytesArrived(40, 310), FrameSynchroniser::Arrival::Leave);
    QCOMPARE(sync.deadline(), std::int64_t(-1));
    sync.close();
    QCOMPARE(sync.state(), State::Closed);
}

void TestFrameSynchroniser::discardedBurstsSayWhy()
{
    using Reason = FrameSynchroniser::Reason;
    ReceiverSim receiver;
    // Five bursts in time order, each lost for a different reason, the last through a resync 5 ms
    // after frame 5's last chunk.
    Script()
        .pause(-95)
        .cut(1, 40) // 40 bytes right after the port opened
        .pause(450)
        .cut(2, 10)
        .pause(450)
        .stray(3, 2, false)
        .pause(450)
        .stall(-10, 300)
        .frame(4)
        .pause(450)
        .frame(5)
        .resync(-5)
        .run(receiver);
    std::vector<std::pair<Reason, int>> reasons;
    for (const auto& d : receiver.discarded)
        reasons.emplace_back(d.reason, d.bytes);
    // 42 is frame 3 with its 2 stray bytes. The Merged 40 is frame 4 read after the stall, and the
    // Resync 40 is frame 5, whose quiet time the resync cut short.
    const std::vector<std::pair<Reason, int>> expected{{Reason::NoQuietAhead, 40},
                                                       {Reason::Short, 10},
                                                       {Reason::Long, 42},
                                                       {Reason::Merged, 40},
                                                       {Reason::Resync, 40}};
    QVERIFY(reasons == expected);
}

void TestFrameSynchroniser::randomLinesNeverYieldAWrongSample()
{
    // METER_SYNC_SEED picks another line; every run of one seed is the same.
    const QByteArray seedText = qgetenv("METER_SYNC_SEED");
    // The environment variable overrides the fixed seed, so a failing line can be run again from
    // the seed the log prints.
    const std::uint64_t seed = seedText.isEmpty() ? 20261213u : seedText.toULongLong();
    // One million frames, unless a failure ends the loop sooner.
    const std::uint32_t frames = 1000000;
    std::mt19937_64 random(seed);
    // Both bounds are inclusive, as with any `uniform_int_distribution`.
    const auto between = [&random](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    const auto chance = [&random](double p) { return std::bernoulli_distribution(p)(random); };

    LineCheck line;
    // Chunks of 1 to 64 bytes, 0 to 16 ms apart, as USB bridges deliver them.
    const LineCheck::Chunking chunking = [&] {
        return std::make_pair(int(between(1, 64)), between(0, 16));
    };
    // Draws from 0 to 80 ms 40% of the time, 80 to 600 ms 55% of the time, and 600 to 5000 ms the
    // other 5%.
    const auto pause = [&]() -> std::int64_t {
        const std::int64_t kind = between(0, 99);
        if (kind < 40)
            return between(0, 80); // around a quiet time, often shorter
        if (kind < 95)
            return between(80, 600);
        return between(600, 5000);
    };

    // Everything is added in time order: `added` is the latest time so far.
    std::int64_t added = 100;
    std::int64_t now = 100; // where the next burst starts
    // The end of the last stall, so that no stall starts before the one before it has ended.
    std::int64_t stallEnd = 0;
    // Records the time of the last byte sent and draws the start of the next burst.
    const auto sent = [&](std::int64_t last) {
        added = last;
        now = last + pause();
    };
    // Stops at the first failure the line check finds, so the failure message describes that one.
    for (std::uint32_t k = 1; k <= frames && line.failure().empty(); ++k) {
        if (chance(0.03)) {
            // The receiver is busy for a moment or up to 300 ms, as a window
            // being redrawn is; it may start in a pause or in the next burst.
            const std::int64_t from = std::max(between(added, now + 60), stallEnd);
            // Half the stalls are up to 40 ms long and the other half up to 300 ms.
            stallEnd = from + (chance(0.5) ? between(1, 40) : between(1, 300));
            line.stall(from, stallEnd);
        }
        // Now and then the program resyncs, at any moment, often in a burst.
        std::int64_t resyncAt = chance(0.01) ? now + between(-20, 60) : -1;
        // A resync before `now` falls in the pause and is applied at once, moved no earlier than
        // `added` so that time order holds. A later one is passed to the next send and lands
        // inside that burst.
        if (resyncAt >= 0 && resyncAt < now) {
            added = std::max(added, resyncAt);
            line.resync(added);
            resyncAt = -1;
        }
        // One frame in five is preceded by a fault.
        if (chance(0.2)) {
            Bytes fault = LineCheck::frameBytes(k);
            switch (between(0, 5)) {
            case 0: // cut short
                fault.resize(std::size_t(between(1, 39)));
                break;
            case 1: { // stray bytes behind or in front
                // One to eight copies of a single random byte.
                const Bytes extra(std::size_t(between(1, 8)), std::uint8_t(between(0, 255)));
                fault.insert(chance(0.5) ? fault.begin() : fault.end(), extra.begin(), extra.end());
                break;
            }
            case 2: { // garbage, never exactly a frame long
                fault.clear();
                std::int64_t length = between(1, 79);
                // Maps 1 to 79 onto 1 to 39 and 41 to 80, so the garbage is never exactly 40 bytes
                // long.
                length += length >= 40 ? 1 : 0;
                for (std::int64_t i = 0; i < length; ++i)
                    fault.push_back(std::uint8_t(between(0, 255)));
                break;
            }
            case 3: { // a burst cut short, a short pause, and a piece that makes up 40 bytes
                const std::size_t head = std::size_t(between(1, 39));
                fault.resize(head);
                // `std::exchange` hands any pending resync to this send and clears it, so it
                // happens only once.
                sent(line.sendFault(fault, now, chunking, std::exchange(resyncAt, -1)));
                now = added + Q + between(0, 60);
                // The tail comes from a different frame, k + 7, so the head and the tail together
                // make 40 bytes that are no frame sent. The tail starts between a quiet time and
                // 60 ms past it after the head.
                Bytes tail = LineCheck::frameBytes(k + 7);
                fault.assign(tail.begin() + std::ptrdiff_t(head), tail.end());
                break;
            }
            case 4:
                fault.clear();
                // Sent here directly, so `fault` is cleared and nothing more is sent for this
                // case.
                sent(line.sendInvalidFrame(k, now, chunking, std::exchange(resyncAt, -1)));
                break;
            default: // a whole frame the meter sends twice in one burst
                // The frame is doubled into one 80-byte burst.
                fault.insert(fault.end(), fault.begin(), fault.end());
                break;
            }
            if (!fault.empty())
                sent(line.sendFault(fault, now, chunking, std::exchange(resyncAt, -1)));
        }
        // The real frame k is sent on every pass after any fault. It also takes a resync that no
        // fault used.
        sent(line.sendFrame(k, now, chunking, resyncAt));
    }
    const bool complete = line.finish();
    qInfo("seed %llu: %llu frames sent, %llu with a quiet time around them, %llu stored, %d "
          "counted as not proven whole",
          static_cast<unsigned long long>(seed), static_cast<unsigned long long>(line.framesSent()),
          static_cast<unsigned long long>(line.framesExpected()),
          static_cast<unsigned long long>(line.samplesStored()), line.receiver().unprovenFrames());
    QVERIFY2(
        complete,
        qPrintable(
            QStringLiteral("seed %1: %2").arg(seed).arg(QString::fromStdString(line.failure()))));
    // Requires that more than 500,000 frames had a quiet time around them, so the check covers a
    // large share of the line.
    QVERIFY(line.framesExpected() > frames / 2);
}

// Runs with a core application object but no GUI.
QTEST_GUILESS_MAIN(TestFrameSynchroniser)
#include "test_framesynchroniser.moc"

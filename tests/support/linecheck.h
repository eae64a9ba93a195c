#pragma once

#include "meterframe.h"
#include "receiversim.h"
#include "recording.h"
#include "samplestore.h"
#include "testclock.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Drives the receive path in simulated time the way the meter and a busy
// machine would meet it, and checks what it records against what was sent:
// bursts go out in chunks at given times, the receiver thread may stall or
// be told to resync, and every frame the program's receive loop takes goes
// into the program's recording and store.
//
// Every valid frame carries its number in bytes 36 to 39 (which the meter
// leaves unread) and channel values that the store keeps exactly, so what the
// store holds is checked against this test's own numbers:
//   velocity k/4 m/s, temperature (k mod 2000)/2 C, flow (k mod 40000)/8 CMM,
//   area (k mod 400)/4 m2.
// Checked, as the bytes go: every stored sample is a valid frame that was
// sent, taken whole, in the order sent, none twice; an invalid frame is
// never taken. Checked at the end: every valid frame sent with more than a
// quiet time before and after it, and no stall or resync around it, was
// stored, and every valid frame not stored was counted as not proven whole.
// A stall may lose the frames it touches, never mix them.
class LineCheck
{
public:
    using Bytes = ReceiverSim::Bytes;
    using Sync = meterlink::FrameSynchroniser;
    static constexpr std::uint32_t invalidTag = 0x80000000u;

    // Where the next chunk of a burst goes: its size and the gap after the
    // previous chunk, in ms. Called once per chunk after the first.
    using Chunking = std::function<std::pair<int, std::int64_t>()>;

    LineCheck()
        : m_ownStore(std::make_unique<model::SampleStore>(m_clock)), m_store(*m_ownStore),
          m_recording(m_store)
    {
        setUp();
    }

    // Records into `store` after what it holds (a fuzzer reuses one store
    // across inputs; a full store is emptied).
    explicit LineCheck(model::SampleStore& store) : m_store(store), m_recording(m_store)
    {
        setUp();
    }

    // The 40 bytes of valid frame k (k >= 1), or of its invalid twin: by k,
    // a NaN velocity, an infinite flow, or an area whose hundredths leave 32
    // bits.
    static Bytes frameBytes(std::uint32_t k, bool invalid = false)
    {
        const std::uint32_t fault = invalid ? 1 + k % 3 : 0;
        Bytes bytes(std::size_t(Sync::frameSize), 0);
        putFloat(bytes, 2, float(k % 100));
        putFloat(bytes, 6, float(k % 7));
        putFloat(bytes, 10,
                 fault == 1 ? std::numeric_limits<float>::quiet_NaN() : float(k) * 0.25f);
        putFloat(bytes, 14, float(k % 2000) * 0.5f);
        putFloat(bytes, 18,
                 fault == 2 ? std::numeric_limits<float>::infinity() : float(k % 40000) * 0.125f);
        putFloat(bytes, 22, fault == 3 ? 3.0e7f : float(k % 400) * 0.25f);
        bytes[26] = 0x81;
        bytes[27] = 0x81;
        bytes[29] = 0x81;
        bytes[0] = std::uint8_t(k * 37);
        bytes[1] = std::uint8_t(k >> 3);
        putTag(bytes, invalid ? k | invalidTag : k);
        return bytes;
    }

    // Sends valid frame k from `at`; returns the time of its last chunk. A
    // resync at `resyncAt` (when not -1) happens among the chunks.
    std::int64_t sendFrame(std::uint32_t k, std::int64_t at, const Chunking& chunking,
                           std::int64_t resyncAt = -1)
    {
        return send(frameBytes(k), Kind::Frame, k, at, chunking, resyncAt);
    }
    std::int64_t sendInvalidFrame(std::uint32_t k, std::int64_t at, const Chunking& chunking,
                                  std::int64_t resyncAt = -1)
    {
        return send(frameBytes(k, true), Kind::Fault, 0, at, chunking, resyncAt);
    }
    // Any other burst: cut, over-long, garbage.
    std::int64_t sendFault(const Bytes& bytes, std::int64_t at, const Chunking& chunking,
                           std::int64_t resyncAt = -1)
    {
        return send(bytes, Kind::Fault, 0, at, chunking, resyncAt);
    }

    void stall(std::int64_t from, std::int64_t to)
    {
        if (to <= from)
            return;
        m_receiver.addStall(from, to);
        m_disturbances.push_back({from, to});
    }

    void resync(std::int64_t at)
    {
        m_receiver.resync(at);
        m_disturbances.push_back({at, at});
    }

    // Lets the receiver decide the last burst, then checks that every frame
    // that should have been recorded was. Returns false on the first fault.
    bool finish()
    {
        m_receiver.finish();
        if (!m_failure.empty())
            return false;
        std::sort(m_disturbances.begin(), m_disturbances.end());
        std::size_t d = 0;
        for (std::size_t i = 0; i < m_bursts.size(); ++i) {
            const Burst& burst = m_bursts[i];
            if (burst.kind != Kind::Frame)
                continue;
            const std::int64_t before = i == 0 ? 0 : m_bursts[i - 1].last;
            const std::int64_t after =
                i + 1 == m_bursts.size() ? ReceiverSim::never : m_bursts[i + 1].first;
            // Arrivals are known to the millisecond: a pause of exactly a
            // quiet time may have been shorter.
            if (burst.first - before <= Sync::quietTime || after - burst.last <= Sync::quietTime)
                continue;
            while (d < m_disturbances.size() && m_disturbances[d].second < before)
                ++d;
            bool disturbed = false;
            for (std::size_t j = d; j < m_disturbances.size() && m_disturbances[j].first <= after;
                 ++j)
                disturbed = disturbed || m_disturbances[j].second >= before;
            if (disturbed)
                continue;
            ++m_expected;
            if (burst.id >= m_recorded.size() || !m_recorded[burst.id])
                return fail("frame " + std::to_string(burst.id) +
                            " came with a quiet time around it but was not recorded");
        }
        // Whatever a stall or a resync cost, each valid frame that was not
        // recorded was counted as not proven whole.
        if (m_framesSent - m_stored > std::uint64_t(m_receiver.unprovenFrames()))
            return fail(std::to_string(m_framesSent - m_stored) + " frames not recorded, " +
                        std::to_string(m_receiver.unprovenFrames()) +
                        " counted as not proven whole");
        return true;
    }

    const std::string& failure() const { return m_failure; }
    std::uint64_t framesSent() const { return m_framesSent; }
    std::uint64_t framesExpected() const { return m_expected; }
    std::uint64_t samplesStored() const { return m_stored; }
    const ReceiverSim& receiver() const { return m_receiver; }

private:
    enum class Kind { Frame, Fault };
    struct Burst
    {
        Kind kind;
        std::uint32_t id;
        std::int64_t first;
        std::int64_t last;
    };

    void setUp()
    {
        m_receiver.onFrame = [this](const Bytes& bytes, const meterlink::MeterReading& reading,
                                    std::int64_t at) { taken(bytes, reading, at); };
    }

    static void putFloat(Bytes& bytes, int offset, float value)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i)
            bytes[std::size_t(offset + i)] = std::uint8_t(bits >> (8 * i));
    }
    static void putTag(Bytes& bytes, std::uint32_t tag)
    {
        for (int i = 0; i < 4; ++i)
            bytes[std::size_t(36 + i)] = std::uint8_t(tag >> (8 * i));
    }
    static std::uint32_t tagOf(const Bytes& bytes)
    {
        std::uint32_t tag = 0;
        for (int i = 0; i < 4; ++i)
            tag |= std::uint32_t(bytes[std::size_t(36 + i)]) << (8 * i);
        return tag;
    }

    std::int64_t send(const Bytes& bytes, Kind kind, std::uint32_t id, std::int64_t at,
                      const Chunking& chunking, std::int64_t resyncAt)
    {
        if (bytes.empty())
            return at;
        if (kind == Kind::Frame)
            ++m_framesSent;
        std::size_t sent = 0;
        std::int64_t time = at;
        int size = chunking ? chunking().first : int(bytes.size());
        for (;;) {
            if (resyncAt >= 0 && resyncAt < time) {
                resync(resyncAt);
                resyncAt = -1;
            }
            const std::size_t chunk = std::min(bytes.size() - sent, std::size_t(std::max(size, 1)));
            m_receiver.addBytes(time, bytes.data() + sent, chunk);
            sent += chunk;
            if (sent == bytes.size())
                break;
            const auto next = chunking();
            size = next.first;
            time += next.second;
        }
        m_bursts.push_back({kind, id, at, time});
        if (resyncAt >= 0)
            resync(std::max(resyncAt, time));
        return time;
    }

    bool fail(const std::string& why)
    {
        if (m_failure.empty())
            m_failure = why;
        return false;
    }

    void taken(const Bytes& bytes, const meterlink::MeterReading& reading, std::int64_t at)
    {
        if (!m_failure.empty())
            return;
        const std::uint32_t tag = tagOf(bytes);
        const std::uint32_t k = tag & ~invalidTag;
        const std::string when = " (taken at " + std::to_string(at) + " ms)";
        if (bytes.size() != std::size_t(Sync::frameSize) || k == 0 ||
            bytes != frameBytes(k, tag & invalidTag)) {
            fail("took 40 bytes that are no frame sent" + when);
            return;
        }
        if (tag & invalidTag) {
            fail("an invalid frame was taken" + when);
            return;
        }
        if (k <= m_lastRecorded) {
            fail("frame " + std::to_string(k) + " recorded after frame " +
                 std::to_string(m_lastRecorded) + when);
            return;
        }
        if (m_store.isFull())
            m_store.initialiseStore();
        const int before = m_store.count();
        m_recording.takeFrame(reading, at);
        if (m_store.count() != before + 1) {
            fail("dropped valid frame " + std::to_string(k) + when);
            return;
        }
        const model::SampleRecord record = m_store.record(m_store.count());
        const std::array<double, model::channelCount> expected{
            double(k) / 4, double(k % 2000) / 2, double(k % 40000) / 8, double(k % 400) / 4};
        if (record.value != expected) {
            fail("frame " + std::to_string(k) + " stored with other values" + when);
            return;
        }
        m_lastRecorded = k;
        if (m_recorded.size() <= k)
            m_recorded.resize(std::size_t(k) * 2 + 1);
        m_recorded[k] = true;
        ++m_stored;
    }

    TestClock m_clock;
    std::unique_ptr<model::SampleStore> m_ownStore;
    model::SampleStore& m_store;
    model::Recording m_recording;
    ReceiverSim m_receiver;
    std::vector<Burst> m_bursts;
    std::vector<std::pair<std::int64_t, std::int64_t>> m_disturbances; // stalls and resyncs
    std::vector<bool> m_recorded;                                      // by frame number
    std::uint32_t m_lastRecorded = 0;
    std::uint64_t m_framesSent = 0;
    std::uint64_t m_expected = 0;
    std::uint64_t m_stored = 0;
    std::string m_failure;
};

#pragma once

#include "samplestore.h"

#include <QByteArray>
#include <QList>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

// What the store must hold for the frames a test sent, worked out here from
// the frame bytes by the store's documented rules, without the program's own
// decoder or store: the four channel values of each sample.
using Sample = QList<double>;
using Samples = QList<Sample>;

namespace sentframes {

inline float floatAt(const QByteArray& bytes, int offset)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= std::uint32_t(std::uint8_t(bytes[offset + i])) << (8 * i);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The sample of one 40-byte frame: velocity and flow cut to 3 decimals,
// temperature clamped at 0 and cut to 1 decimal, area rounded to 2 decimals
// (ties to even, a negative zero being zero). None for a frame with a value
// that is not finite. Samples compare bit for bit (QList<double>).
inline std::optional<Sample> expectedSample(const QByteArray& frame)
{
    const double velocity = floatAt(frame, 10);
    const double temperature = floatAt(frame, 14);
    const double flow = floatAt(frame, 18);
    const double area = floatAt(frame, 22);
    if (!std::isfinite(velocity) || !std::isfinite(temperature) || !std::isfinite(flow) ||
        !std::isfinite(area))
        return std::nullopt;
    return Sample{std::trunc(velocity * 1000) / 1000,
                  std::trunc((temperature >= 0 ? temperature : 0.0) * 10) / 10,
                  std::trunc(flow * 1000) / 1000, std::nearbyint(area * 100) / 100 + 0.0};
}

inline Samples expectedSamples(const QList<QByteArray>& frames)
{
    Samples samples;
    for (const QByteArray& frame : frames)
        if (const std::optional<Sample> sample = expectedSample(frame))
            samples << *sample;
    return samples;
}

// What the store holds, to hold against what was sent.
inline Samples storedSamples(const model::SampleStore& store)
{
    Samples samples;
    for (int k = 1; k <= store.count(); ++k) {
        const auto v = store.record(k).value;
        samples << Sample{v[0], v[1], v[2], v[3]};
    }
    return samples;
}

// Whether every stored sample is a sent one, in the order sent, none twice.
inline bool isInOrderSubsequence(const Samples& stored, const Samples& sent)
{
    int next = 0;
    for (const Sample& sample : stored) {
        while (next < sent.size() && sent[next] != sample)
            ++next;
        if (next == sent.size())
            return false;
        ++next;
    }
    return true;
}

} // namespace sentframes

#pragma once

#include <cstdint>

namespace metersim {

// What the probe measures at one instant, in the meter's base units.
struct Sample
{
    double velocity = 0.0;    // m/s
    double temperature = 0.0; // degrees C
    double flow = 0.0;        // m3/min, velocity x area x 60
    double area = 0.0;        // m2
};

// The simulated air duct: velocity sweeps slowly across [low, high] with a
// little noise, temperature drifts between about 20.5 and 24.5 C, the area is
// fixed. Frame k (1-based) is taken 0.5 s of duct time after frame k-1
// whatever the stream's real pacing, so a sample depends only on (seed, k).
class AirflowModel
{
public:
    AirflowModel(std::uint64_t seed, double velocityLow, double velocityHigh, double area);

    Sample sampleAt(std::uint64_t frameNumber) const;

private:
    const std::uint64_t m_seed;
    const double m_velocityLow;
    const double m_velocityHigh;
    const double m_area;
};

} // namespace metersim

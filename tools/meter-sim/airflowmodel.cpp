/*
 * Builds the sample for one frame number from the seed alone: each call derives a fresh noise
 * generator from seed, stream and frame, so calls may come in any order.
 */
#include "airflowmodel.h"

#include "rng.h"

#include <algorithm>
#include <cmath>

namespace metersim {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSecondsPerFrame = 0.5;
constexpr std::uint64_t kNoiseStream = 1;

} // namespace

AirflowModel::AirflowModel(std::uint64_t seed, double velocityLow, double velocityHigh, double area)
    : m_seed(seed), m_velocityLow(velocityLow), m_velocityHigh(velocityHigh), m_area(area)
{
}

Sample AirflowModel::sampleAt(std::uint64_t frameNumber) const
{
    Rng noise = Rng::derived(m_seed, kNoiseStream, frameNumber);
    const double t = static_cast<double>(frameNumber) * kSecondsPerFrame;

    const double middle = 0.5 * (m_velocityLow + m_velocityHigh);
    const double swing = 0.5 * (m_velocityHigh - m_velocityLow);
    const double wave =
        0.70 * std::sin(2.0 * kPi * t / 40.0) + 0.20 * std::sin(2.0 * kPi * t / 7.3 + 1.0);
    // The velocity jitter is drawn before the temperature noise; swapping the draws changes every
    // sample for a given seed.
    const double jitter = noise.uniform(-0.08, 0.08);
    // Wave plus jitter stays within ±0.98, so with low 0 and high 2 velocity runs from 0.02 to
    // 1.98.
    const double velocity =
        std::clamp(middle + swing * (wave + jitter), m_velocityLow, m_velocityHigh);

    const double temperature =
        22.5 + 1.9 * std::sin(2.0 * kPi * t / 600.0 + 0.4) + noise.uniform(-0.05, 0.05);

    Sample sample;
    sample.velocity = velocity;
    sample.temperature = temperature;
    sample.area = m_area;
    // m/s times m2 gives m3/s, times 60 per minute: 1.5 m/s over 0.2 m2 gives 18 m3/min.
    sample.flow = velocity * m_area * 60.0;
    return sample;
}

} // namespace metersim

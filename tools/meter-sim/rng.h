#pragma once

#include <cstdint>

namespace metersim {

// SplitMix64 generator. Chosen over <random> distributions because it yields
// the same sequence with every compiler and standard library, so a given
// --seed reproduces the same frames everywhere.
class Rng
{
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    // An independent generator for item `index` of stream `stream`: the values
    // of frame k never depend on how many random numbers earlier frames used.
    static Rng derived(std::uint64_t seed, std::uint64_t stream, std::uint64_t index)
    {
        return Rng(seed * 0x9E3779B97F4A7C15ull + stream * 0xD1B54A32D192ED03ull +
                   index * 0xBF58476D1CE4E5B9ull);
    }

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    // Uniform in [lo, hi).
    double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }

    // Uniform integer in [lo, hi], both inclusive; requires lo <= hi.
    unsigned between(unsigned lo, unsigned hi)
    {
        return lo + static_cast<unsigned>(next() % (static_cast<std::uint64_t>(hi - lo) + 1));
    }

    std::uint8_t byte() { return static_cast<std::uint8_t>(next() >> 56); }

private:
    std::uint64_t m_state;
};

} // namespace metersim

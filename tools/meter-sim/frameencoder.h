#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace metersim {

constexpr std::size_t kFrameSize = 40;
using Frame = std::array<std::uint8_t, kFrameSize>;

// Byte offsets within a frame; byte 0 is sent first.
namespace offset {
constexpr std::size_t FirstReading = 2;  // float32, upper display line before its divisor
constexpr std::size_t SecondReading = 6; // float32, lower display line before its divisor
constexpr std::size_t Velocity = 10;     // float32, m/s
constexpr std::size_t Temperature = 14;  // float32, degrees C
constexpr std::size_t Flow = 18;         // float32, m3/min
constexpr std::size_t Area = 22;         // float32, m2
constexpr std::size_t VelocityUnit = 26;
constexpr std::size_t FlowUnit = 27;
constexpr std::size_t TemperatureUnit = 29;
constexpr std::size_t HoldFlags = 30;
constexpr std::size_t FirstFlags = 31;
constexpr std::size_t SecondFlags = 32;
constexpr std::size_t ModeFlags = 34;
constexpr std::size_t SecondLineSelect = 35;
// Bytes the meter leaves undefined; filled from FrameFields::filler.
constexpr std::array<std::size_t, 8> Unused = {0, 1, 28, 33, 36, 37, 38, 39};
} // namespace offset

namespace unitcode {
constexpr std::uint8_t MetresPerSecond = 0x81;
constexpr std::uint8_t FeetPerMinute = 0x82;
constexpr std::uint8_t KilometresPerHour = 0x83;
constexpr std::uint8_t MilesPerHour = 0x84;
constexpr std::uint8_t Knots = 0x85;
constexpr std::uint8_t CubicMetresPerMinute = 0x81;
constexpr std::uint8_t CubicFeetPerMinute = 0x82;
constexpr std::uint8_t Celsius = 0x81;
constexpr std::uint8_t Fahrenheit = 0x82;
} // namespace unitcode

namespace flag {
constexpr std::uint8_t Hold = 0x20;                 // in HoldFlags
constexpr std::uint8_t AverageOfFlow = 0x02;        // in HoldFlags
constexpr std::uint8_t AverageOfVelocity = 0x01;    // in FirstFlags
constexpr std::uint8_t Minimum = 0x10;              // in FirstFlags
constexpr std::uint8_t Maximum = 0x20;              // in FirstFlags
constexpr std::uint8_t AverageOfTemperature = 0x04; // in SecondFlags
constexpr std::uint8_t Times100 = 0x40;             // in FirstFlags / SecondFlags, for that line
constexpr std::uint8_t Times10 = 0x80;              // in FirstFlags / SecondFlags, for that line
constexpr std::uint8_t AverageMode = 0x40;          // in ModeFlags
} // namespace flag

// Everything one frame carries, already in wire terms (unit codes, flag bits).
struct FrameFields
{
    float firstReading = 0.0f;
    float secondReading = 0.0f;
    float velocity = 0.0f;
    float temperature = 0.0f;
    float flow = 0.0f;
    float area = 0.0f;
    std::uint8_t velocityUnit = unitcode::MetresPerSecond;
    std::uint8_t flowUnit = unitcode::CubicMetresPerMinute;
    std::uint8_t temperatureUnit = unitcode::Celsius;
    std::uint8_t holdFlags = 0;
    std::uint8_t firstFlags = 0;
    std::uint8_t secondFlags = 0;
    std::uint8_t modeFlags = 0;
    std::uint8_t secondLineSelect = 0; // 0 lower line shows temperature, 1 flow
    std::array<std::uint8_t, offset::Unused.size()> filler{};
};

// Lays the fields out as the meter sends them; floats are IEEE-754 binary32,
// least significant byte first, whatever the host byte order.
Frame encodeFrame(const FrameFields& fields);

} // namespace metersim

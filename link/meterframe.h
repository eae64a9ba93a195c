#pragma once

#include "meterreading.h"

#include <QByteArray>

#include <array>
#include <cstdint>

namespace meterlink {

// One frame as the meter sends it, decoded field by field. The meter sends 40
// bytes with no marker and no checksum; any 40 bytes decode. Its flag bits
// and unit codes stay inside the link: what leaves it is the frame's
// MeterReading (readingOf).
struct MeterFrame
{
    float firstReading = 0;     // upper display number, before clamping and its X10/X100 divisor
    float secondReading = 0;    // lower display number, likewise
    float velocityValue = 0;    // m/s
    float temperatureValue = 0; // degrees C
    float flowValue = 0;        // m3/min
    float areaValue = 0;        // m2
    std::uint8_t velocityUnit = 0;
    std::uint8_t flowUnit = 0;
    std::uint8_t temperatureUnit = 0;
    std::uint8_t holdFlags = 0;
    std::uint8_t firstFlags = 0;
    std::uint8_t secondFlags = 0;
    std::uint8_t modeFlags = 0;
    std::uint8_t secondLineSelect = 0;
};

inline constexpr int frameSize = 40;

// Unit codes of the display.
namespace unit {
inline constexpr std::uint8_t velocityMs = 0x81;
inline constexpr std::uint8_t velocityFtMin = 0x82;
inline constexpr std::uint8_t velocityKmh = 0x83;
inline constexpr std::uint8_t velocityMph = 0x84;
inline constexpr std::uint8_t velocityKnots = 0x85;
inline constexpr std::uint8_t flowCmm = 0x81;
inline constexpr std::uint8_t flowCfm = 0x82;
inline constexpr std::uint8_t temperatureC = 0x81;
inline constexpr std::uint8_t temperatureF = 0x82;
} // namespace unit

// Flag masks; a flag is set when (byte & mask) == mask.
namespace flag {
inline constexpr std::uint8_t hold = 0x20;               // holdFlags
inline constexpr std::uint8_t averageFlow = 0x02;        // holdFlags
inline constexpr std::uint8_t averageVelocity = 0x01;    // firstFlags
inline constexpr std::uint8_t min = 0x10;                // firstFlags
inline constexpr std::uint8_t max = 0x20;                // firstFlags
inline constexpr std::uint8_t x100 = 0x40;               // firstFlags and secondFlags
inline constexpr std::uint8_t x10 = 0x80;                // firstFlags and secondFlags
inline constexpr std::uint8_t averageTemperature = 0x04; // secondFlags
inline constexpr std::uint8_t average = 0x40;            // modeFlags
} // namespace flag

inline constexpr bool isSet(std::uint8_t byte, std::uint8_t mask)
{
    return (byte & mask) == mask;
}

// Copies the fields of exactly 40 bytes (byte 0 first); no validation, no scaling.
MeterFrame decodeMeterFrame(const std::uint8_t* bytes);
MeterFrame decodeMeterFrame(const QByteArray& bytes); // precondition: size() == frameSize

// What the frame means: the display's numbers, units, annunciators and mode,
// the channel values as recorded, and whether it is valid at all.
MeterReading readingOf(const MeterFrame& frame);

// The value the display shows for one raw reading: negative values and NaN
// become 0, then X10 divides by 10 and X100 by 100, each quotient rounded to
// float. lineFlags is firstFlags for the upper line, secondFlags for the lower.
float displayReading(float raw, std::uint8_t lineFlags);

// Key codes of the meter's keys.
namespace key {
inline constexpr std::uint8_t holdZero = 0x05;
inline constexpr std::uint8_t flowTemp = 0x06;
inline constexpr std::uint8_t setup = 0x09;
inline constexpr std::uint8_t unitUp = 0x0A;
inline constexpr std::uint8_t unitDown = 0x0B;
inline constexpr std::uint8_t power = 0x0D;
} // namespace key

// The three bytes that press one key on the meter: AA BB code.
QByteArray keyCommand(std::uint8_t keyCode);

} // namespace meterlink

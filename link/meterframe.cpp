/*
 * Decodes a meter frame from fixed byte offsets into raw fields, and turns those into what the
 * meter's display shows. decodeMeterFrame copies six little-endian floats and the unit, flag and
 * selector bytes; readingOf then maps unit codes, applies the line multipliers, reads the
 * annunciator and averaging bits, cuts the channel values to fixed decimals and judges whether the
 * reading is valid. keyCommand builds the three bytes sent for a key press.
 */
#include "meterframe.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace meterlink {
namespace {

float floatAt(const std::uint8_t* bytes, int offset)
{
    // Assembled least significant byte first whatever the host byte order; memcpy then reuses the
    // same bits as a float.
    const std::uint32_t bits =
        std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
        std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24;
    float value;
    static_assert(sizeof value == sizeof bits, "float is 32 bits");
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

VelocityUnit velocityUnitOf(std::uint8_t code)
{
    switch (code) {
    case unit::velocityMs:
        return VelocityUnit::MetresPerSecond;
    case unit::velocityFtMin:
        return VelocityUnit::FeetPerMinute;
    case unit::velocityKmh:
        return VelocityUnit::KilometresPerHour;
    case unit::velocityMph:
        return VelocityUnit::MilesPerHour;
    case unit::velocityKnots:
        return VelocityUnit::Knots;
    default:
        return VelocityUnit::Unknown;
    }
}

FlowUnit flowUnitOf(std::uint8_t code)
{
    switch (code) {
    case unit::flowCmm:
        return FlowUnit::CubicMetresPerMinute;
    case unit::flowCfm:
        return FlowUnit::CubicFeetPerMinute;
    default:
        return FlowUnit::Unknown;
    }
}

TemperatureUnit temperatureUnitOf(std::uint8_t code)
{
    switch (code) {
    case unit::temperatureC:
        return TemperatureUnit::Celsius;
    case unit::temperatureF:
        return TemperatureUnit::Fahrenheit;
    default:
        return TemperatureUnit::Unknown;
    }
}

DisplayLine lineOf(float raw, std::uint8_t lineFlags)
{
    DisplayLine line;
    line.value = displayReading(raw, lineFlags);
    // If both bits are set the multiplier is X100, while displayReading divides by both.
    if (isSet(lineFlags, flag::x100))
        line.multiplier = Multiplier::X100;
    else if (isSet(lineFlags, flag::x10))
        line.multiplier = Multiplier::X10;
    return line;
}

LowerLine lowerLineOf(std::uint8_t select)
{
    switch (select) {
    case 0:
        return LowerLine::Temperature;
    case 1:
        return LowerLine::Flow;
    default:
        // Any select value other than 0 or 1 gives Unchanged.
        return LowerLine::Unchanged;
    }
}

// The value cut toward zero to the given decimals, in double precision on
// the float as it came.
double cutTo(double value, double scale)
{
    // Example: 1.23456 at scale 1000 gives 1234.56, cut to 1234, so 1.234; -1.23456 gives -1.234.
    return std::trunc(value * scale) / scale;
}

} // namespace

MeterFrame decodeMeterFrame(const std::uint8_t* bytes)
{
    MeterFrame frame;
    // Reads bytes 2 to 35; bytes 0, 1, 28, 33 and 36 onward are not looked at here.
    frame.firstReading = floatAt(bytes, 2);
    frame.secondReading = floatAt(bytes, 6);
    frame.velocityValue = floatAt(bytes, 10);
    frame.temperatureValue = floatAt(bytes, 14);
    frame.flowValue = floatAt(bytes, 18);
    frame.areaValue = floatAt(bytes, 22);
    frame.velocityUnit = bytes[26];
    frame.flowUnit = bytes[27];
    frame.temperatureUnit = bytes[29];
    frame.holdFlags = bytes[30];
    frame.firstFlags = bytes[31];
    frame.secondFlags = bytes[32];
    frame.modeFlags = bytes[34];
    frame.secondLineSelect = bytes[35];
    return frame;
}

MeterFrame decodeMeterFrame(const QByteArray& bytes)
{
    // Q_ASSERT checks the size only in debug builds; Acquisition checks it before calling.
    Q_ASSERT(bytes.size() == frameSize);
    return decodeMeterFrame(reinterpret_cast<const std::uint8_t*>(bytes.constData()));
}

float displayReading(float raw, std::uint8_t lineFlags)
{
    // Negative values and NaN, for which the comparison is false, become 0; example: raw 12345
    // with x10 shows 1234.5.
    float value = raw >= 0.0f ? raw : 0.0f;
    if (isSet(lineFlags, flag::x10))
        value = value / 10.0f;
    if (isSet(lineFlags, flag::x100))
        value = value / 100.0f;
    return value;
}

MeterReading readingOf(const MeterFrame& frame)
{
    MeterReading reading;
    reading.upper = lineOf(frame.firstReading, frame.firstFlags);
    reading.lower = lineOf(frame.secondReading, frame.secondFlags);
    reading.velocityUnit = velocityUnitOf(frame.velocityUnit);
    reading.flowUnit = flowUnitOf(frame.flowUnit);
    reading.temperatureUnit = temperatureUnitOf(frame.temperatureUnit);
    reading.annunciators.hold = isSet(frame.holdFlags, flag::hold);
    reading.annunciators.max = isSet(frame.firstFlags, flag::max);
    reading.annunciators.min = isSet(frame.firstFlags, flag::min);
    reading.mode =
        isSet(frame.modeFlags, flag::average) ? DisplayMode::Average : DisplayMode::Normal;
    reading.averaged.velocity = isSet(frame.firstFlags, flag::averageVelocity);
    reading.averaged.flow = isSet(frame.holdFlags, flag::averageFlow);
    reading.averaged.temperature = isSet(frame.secondFlags, flag::averageTemperature);
    reading.lowerLine = lowerLineOf(frame.secondLineSelect);

    const double temperature = double(frame.temperatureValue);
    reading.channels.velocity = cutTo(double(frame.velocityValue), 1000.0);
    // Temperature below zero is cut as 0; validity still looks at the raw value.
    reading.channels.temperature = cutTo(temperature >= 0.0 ? temperature : 0.0, 10.0);
    reading.channels.flow = cutTo(double(frame.flowValue), 1000.0);
    // Area alone is rounded: to hundredths, ties to even, through a 32-bit integer.
    const double hundredths = std::nearbyint(double(frame.areaValue) * 100.0);
    // NaN fails both comparisons, so a NaN, infinite or out-of-range area leaves area unset and
    // makes the reading invalid.
    const bool areaFits = hundredths >= double(std::numeric_limits<std::int32_t>::min()) &&
                          hundredths <= double(std::numeric_limits<std::int32_t>::max());
    if (areaFits)
        reading.channels.area = double(std::int32_t(hundredths)) / 100.0;

    // Velocity, temperature and flow are checked as they came, the two display lines after
    // scaling.
    reading.valid = areaFits && std::isfinite(frame.velocityValue) &&
                    std::isfinite(frame.temperatureValue) && std::isfinite(frame.flowValue) &&
                    std::isfinite(reading.upper.value) && std::isfinite(reading.lower.value);
    return reading;
}

QByteArray keyCommand(std::uint8_t keyCode)
{
    // Two fixed lead bytes, then the key code.
    QByteArray bytes(3, '\0');
    bytes[0] = char(0xAA);
    bytes[1] = char(0xBB);
    bytes[2] = char(keyCode);
    return bytes;
}

} // namespace meterlink

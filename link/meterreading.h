#pragma once

#include <cstdint>

namespace meterlink {

// What one frame of the meter means, decoded once where the frame is taken:
// what the meter's display shows and the sample it carries. Nothing past the
// link sees a flag bit or a unit code.

// The units of the display, one per quantity. Unknown: a code the program
// does not know; the display then keeps what it showed.
enum class VelocityUnit : std::uint8_t {
    Unknown,
    MetresPerSecond,
    FeetPerMinute,
    KilometresPerHour,
    MilesPerHour,
    Knots,
};
enum class FlowUnit : std::uint8_t { Unknown, CubicMetresPerMinute, CubicFeetPerMinute };
enum class TemperatureUnit : std::uint8_t { Unknown, Celsius, Fahrenheit };

// The multiplier annunciator of a display line. With both X10 and X100 lit
// the line shows X100, and its value was divided by both.
enum class Multiplier : std::uint8_t { None, X10, X100 };

// One number of the display: never negative, already divided by its
// multiplier.
struct DisplayLine
{
    float value = 0;
    Multiplier multiplier = Multiplier::None;
};

// Normal mode shows the velocity above; average mode shows the averaged
// quantity on both lines (the MEAN annunciator).
enum class DisplayMode : std::uint8_t { Normal, Average };

// What the lower line shows in normal mode; Unchanged: a selection the
// program does not know, the line keeps what it showed.
enum class LowerLine : std::uint8_t { Temperature, Flow, Unchanged };

struct Annunciators
{
    bool hold = false;
    bool max = false;
    bool min = false;
};

// The quantities average mode marks as averaged. The meter marks one; the
// display takes each that is marked, velocity, flow, temperature in turn.
struct Averaged
{
    bool velocity = false;
    bool flow = false;
    bool temperature = false;
};

// The four channel values as recorded, in fixed units whatever the display
// shows: velocity in m/s cut to 3 decimals, temperature in degrees C cut to
// 1 decimal and never negative, flow in m3/min cut to 3 decimals, area in m2
// rounded to hundredths (ties to even).
struct ChannelValues
{
    double velocity = 0;
    double temperature = 0;
    double flow = 0;
    double area = 0;
};

struct MeterReading
{
    DisplayLine upper;
    DisplayLine lower;
    VelocityUnit velocityUnit = VelocityUnit::Unknown;
    FlowUnit flowUnit = FlowUnit::Unknown;
    TemperatureUnit temperatureUnit = TemperatureUnit::Unknown;
    Annunciators annunciators;
    DisplayMode mode = DisplayMode::Normal;
    Averaged averaged;                            // read in average mode
    LowerLine lowerLine = LowerLine::Temperature; // read in normal mode
    ChannelValues channels;
    // Whether the frame can be shown and recorded: every number finite (the
    // four channel values and both display numbers) and the area's
    // hundredths within a 32-bit integer. The meter sends no other; a frame
    // that fails is garbled and is dropped where it is taken.
    bool valid = false;
};

} // namespace meterlink

/*
 * Implements the simulated meter's front panel. applyKey toggles the panel flags and steps the
 * velocity unit. compose turns each live sample into frame fields: it converts the values on the
 * two display lines into the selected units and sets the divisor flags from those converted
 * values. compose also records the sample it displayed, and a later HOLD/ZERO press freezes that
 * sample. keyName and describe only produce log text.
 */
#include "meterstate.h"

#include <cmath>

namespace metersim {

namespace {

// Factors for converting one metre per second into each velocity unit; the cubic feet factor is
// applied to flow, so cubic metres per minute become cubic feet per minute.
constexpr double kFeetPerMinutePerMetrePerSecond = 196.8504;
constexpr double kKilometresPerHourPerMetrePerSecond = 3.6;
constexpr double kMilesPerHourPerMetrePerSecond = 2.236936;
constexpr double kKnotsPerMetrePerSecond = 1.943844;
constexpr double kCubicFeetPerCubicMetre = 35.31467;

// Any code not listed, metres per second included, returns the speed unchanged; for example, 5 m/s
// in knots is 5 × 1.943844 = 9.72.
double velocityIn(std::uint8_t unit, double metresPerSecond)
{
    switch (unit) {
    case unitcode::FeetPerMinute:
        return metresPerSecond * kFeetPerMinutePerMetrePerSecond;
    case unitcode::KilometresPerHour:
        return metresPerSecond * kKilometresPerHourPerMetrePerSecond;
    case unitcode::MilesPerHour:
        return metresPerSecond * kMilesPerHourPerMetrePerSecond;
    case unitcode::Knots:
        return metresPerSecond * kKnotsPerMetrePerSecond;
    default:
        return metresPerSecond;
    }
}

// The divisor bits for a display line: the meter shows raw/10 from 10000 on
// and raw/100 from 100000 on, so exactly one of X10 / X100 is set, or none.
std::uint8_t scaleFlags(double shown)
{
    const double magnitude = std::fabs(shown);
    // The larger bound is tested first, so 150000 gets only X100 and 12000 only X10, while 9999.9
    // gets neither; negative readings are judged by their magnitude.
    if (magnitude >= 100000.0)
        return flag::Times100;
    if (magnitude >= 10000.0)
        return flag::Times10;
    return 0;
}

// Text for describe(); it falls back to m/s for unknown codes, as velocityIn does.
const char* velocityUnitName(std::uint8_t unit)
{
    switch (unit) {
    case unitcode::FeetPerMinute:
        return "ft/min";
    case unitcode::KilometresPerHour:
        return "km/h";
    case unitcode::MilesPerHour:
        return "MPH";
    case unitcode::Knots:
        return "knots";
    default:
        return "m/s";
    }
}

} // namespace

const char* keyName(std::uint8_t code)
{
    switch (code) {
    case keycode::HoldZero:
        return "HOLD/ZERO";
    case keycode::FlowTemp:
        return "FLOW/TEMP";
    case keycode::Setup:
        return "SETUP";
    case keycode::UnitUp:
        return "UNIT-UP";
    case keycode::UnitDown:
        return "UNIT-DOWN";
    case keycode::Power:
        return "POWER";
    default:
        return nullptr;
    }
}

MeterState::MeterState(bool fahrenheit) : m_fahrenheit(fahrenheit) {}

bool MeterState::applyKey(std::uint8_t code)
{
    // POWER is handled before the powered check so it can always switch the meter back on.
    if (code == keycode::Power) {
        m_powered = !m_powered;
        return true;
    }
    if (!m_powered)
        return false;

    switch (code) {
    case keycode::HoldZero:
        m_hold = !m_hold;
        // Entering hold freezes the last displayed sample, which is empty before the first compose
        // (compose covers that case); leaving hold drops it.
        m_held = m_hold ? m_lastShown : std::nullopt;
        return true;
    case keycode::FlowTemp:
        m_lowerShowsFlow = !m_lowerShowsFlow;
        return true;
    case keycode::Setup:
        m_flowInCfm = !m_flowInCfm;
        return true;
    case keycode::UnitUp:
        // Codes are stepped by one and wrap from Knots to MetresPerSecond (and back for
        // UNIT-DOWN), so the cycle follows the numeric order of the unitcode values.
        m_velocityUnit = m_velocityUnit == unitcode::Knots
                             ? unitcode::MetresPerSecond
                             : static_cast<std::uint8_t>(m_velocityUnit + 1);
        return true;
    case keycode::UnitDown:
        m_velocityUnit = m_velocityUnit == unitcode::MetresPerSecond
                             ? unitcode::Knots
                             : static_cast<std::uint8_t>(m_velocityUnit - 1);
        return true;
    default:
        return false;
    }
}

FrameFields MeterState::compose(const Sample& live)
{
    if (m_hold && !m_held)
        m_held = live; // hold pressed before anything was shown: freeze the first sample
    // Only the display readings use `shown`; recording it here is what a later hold press freezes.
    const Sample& shown = m_hold ? *m_held : live;
    m_lastShown = shown;

    FrameFields fields;
    // The channel fields always carry the live sample in base units, held or not.
    fields.velocity = static_cast<float>(live.velocity);
    fields.temperature = static_cast<float>(live.temperature);
    fields.flow = static_cast<float>(live.flow);
    fields.area = static_cast<float>(live.area);

    fields.velocityUnit = m_velocityUnit;
    fields.flowUnit = m_flowInCfm ? unitcode::CubicFeetPerMinute : unitcode::CubicMetresPerMinute;
    fields.temperatureUnit = m_fahrenheit ? unitcode::Fahrenheit : unitcode::Celsius;

    const double upper = velocityIn(m_velocityUnit, shown.velocity);
    double lower = 0.0;
    // For example, a flow of 2 shows as 70.63 in CFM, and 20 °C shows as 68 in Fahrenheit.
    if (m_lowerShowsFlow)
        lower = m_flowInCfm ? shown.flow * kCubicFeetPerCubicMetre : shown.flow;
    else
        lower = m_fahrenheit ? shown.temperature * 9.0 / 5.0 + 32.0 : shown.temperature;

    fields.firstReading = static_cast<float>(upper);
    fields.secondReading = static_cast<float>(lower);
    // The flags come from the converted readings, so a unit change alone can cross a bound: 60 m/s
    // is 11811 ft/min, which sets X10.
    fields.firstFlags = scaleFlags(upper);
    fields.secondFlags = scaleFlags(lower);
    fields.holdFlags = m_hold ? flag::Hold : 0;
    fields.modeFlags = 0; // the simulated meter never enters MIN/MAX/average mode
    // 1 tells the receiver that the lower line carries flow, 0 that it carries temperature.
    fields.secondLineSelect = m_lowerShowsFlow ? 1 : 0;
    return fields;
}

std::string MeterState::describe() const
{
    std::string text = m_powered ? "on" : "off";
    text += std::string(" velocity ") + velocityUnitName(m_velocityUnit);
    text += m_flowInCfm ? " flow CFM" : " flow CMM";
    text += m_lowerShowsFlow ? " lower-line flow" : " lower-line temperature";
    if (m_hold)
        text += " HOLD";
    return text;
}

} // namespace metersim

#pragma once

#include "airflowmodel.h"
#include "frameencoder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace metersim {

namespace keycode {
constexpr std::uint8_t HoldZero = 0x05;
constexpr std::uint8_t FlowTemp = 0x06;
constexpr std::uint8_t Setup = 0x09;
constexpr std::uint8_t UnitUp = 0x0A;
constexpr std::uint8_t UnitDown = 0x0B;
constexpr std::uint8_t Power = 0x0D;
} // namespace keycode

// Log name of a key code ("HOLD/ZERO", "UNIT-UP", ...); nullptr when unknown.
const char* keyName(std::uint8_t code);

// The meter's front-panel state and how it turns a sample into a frame.
//
// Keys: HOLD/ZERO toggles hold; FLOW/TEMP switches the lower line between
// temperature and flow; UNIT-UP / UNIT-DOWN step the velocity unit through
// m/s, ft/min, km/h, MPH, knots (wrapping); SETUP toggles the flow unit
// CMM/CFM; POWER switches the meter off and on. While off, every key except
// POWER is ignored; switching on keeps the previous panel state.
//
// Hold freezes the sample behind the two display lines (the last one shown
// before the key); the four channel fields keep following the live sample.
// Changing a unit while held converts the frozen value to the new unit.
class MeterState
{
public:
    explicit MeterState(bool fahrenheit);

    // Applies a key command; returns false when it changes nothing (unknown
    // code, or meter off).
    bool applyKey(std::uint8_t code);

    bool powered() const { return m_powered; }

    // The frame content for `live`. The unused bytes are left zero.
    FrameFields compose(const Sample& live);

    // One-line summary for --verbose output.
    std::string describe() const;

private:
    std::uint8_t m_velocityUnit = unitcode::MetresPerSecond;
    bool m_flowInCfm = false;
    const bool m_fahrenheit;
    bool m_lowerShowsFlow = false;
    bool m_hold = false;
    bool m_powered = true;
    std::optional<Sample> m_lastShown;
    std::optional<Sample> m_held;
};

} // namespace metersim

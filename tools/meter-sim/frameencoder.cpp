/*
 * Serialises FrameFields into the 40-byte wire frame; the eight unused bytes, six floats and eight
 * single-byte fields together write every offset from 0 to 39.
 */
#include "frameencoder.h"

#include <cstring>
#include <limits>

namespace metersim {

static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4,
              "the wire format carries IEEE-754 binary32 floats");

namespace {

// Shifts out the float's bit pattern least significant byte first, so the result does not depend
// on host byte order: 1.0f, bits 3F800000, becomes 00 00 80 3F.
void putFloat(Frame& frame, std::size_t at, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (std::size_t i = 0; i < 4; ++i)
        frame[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

} // namespace

Frame encodeFrame(const FrameFields& fields)
{
    Frame frame{};
    // Filler byte i lands at Unused[i], so filler[2] goes to byte 28.
    for (std::size_t i = 0; i < offset::Unused.size(); ++i)
        frame[offset::Unused[i]] = fields.filler[i];

    putFloat(frame, offset::FirstReading, fields.firstReading);
    putFloat(frame, offset::SecondReading, fields.secondReading);
    putFloat(frame, offset::Velocity, fields.velocity);
    putFloat(frame, offset::Temperature, fields.temperature);
    putFloat(frame, offset::Flow, fields.flow);
    putFloat(frame, offset::Area, fields.area);

    frame[offset::VelocityUnit] = fields.velocityUnit;
    frame[offset::FlowUnit] = fields.flowUnit;
    frame[offset::TemperatureUnit] = fields.temperatureUnit;
    frame[offset::HoldFlags] = fields.holdFlags;
    frame[offset::FirstFlags] = fields.firstFlags;
    frame[offset::SecondFlags] = fields.secondFlags;
    frame[offset::ModeFlags] = fields.modeFlags;
    frame[offset::SecondLineSelect] = fields.secondLineSelect;
    return frame;
}

} // namespace metersim

#include "meterframe.h"

#include <cmath>
#include <cstring>

namespace meterlink {
namespace {

float floatAt(const std::uint8_t* bytes, int offset)
{
    const std::uint32_t bits =
        std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
        std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24;
    float value;
    static_assert(sizeof value == sizeof bits, "float is 32 bits");
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

MeterFrame decodeMeterFrame(const std::uint8_t* bytes)
{
    MeterFrame frame;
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
    Q_ASSERT(bytes.size() == frameSize);
    return decodeMeterFrame(reinterpret_cast<const std::uint8_t*>(bytes.constData()));
}

float displayReading(float raw, std::uint8_t lineFlags)
{
    float value = raw >= 0.0f ? raw : 0.0f;
    if (isSet(lineFlags, flag::x10))
        value = value / 10.0f;
    if (isSet(lineFlags, flag::x100))
        value = value / 100.0f;
    return value;
}

bool hasFiniteNumbers(const MeterFrame& frame)
{
    return std::isfinite(frame.velocityValue) && std::isfinite(frame.temperatureValue) &&
           std::isfinite(frame.flowValue) && std::isfinite(frame.areaValue) &&
           std::isfinite(displayReading(frame.firstReading, frame.firstFlags)) &&
           std::isfinite(displayReading(frame.secondReading, frame.secondFlags));
}

QByteArray keyCommand(std::uint8_t keyCode)
{
    QByteArray bytes(3, '\0');
    bytes[0] = char(0xAA);
    bytes[1] = char(0xBB);
    bytes[2] = char(keyCode);
    return bytes;
}

} // namespace meterlink

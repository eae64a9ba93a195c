/*
 * Runs a three-stage recogniser over each byte. The stage lives in the parser, so a command cut
 * across feed calls completes on a later call, and bytes held as a possible command start are only
 * reported once a later byte settles them.
 */
#include "keyparser.h"

namespace metersim {

namespace {
constexpr std::uint8_t kFirstMarker = 0xAA;
constexpr std::uint8_t kSecondMarker = 0xBB;
} // namespace

std::vector<KeyParser::Event> KeyParser::feed(const std::uint8_t* data, std::size_t size)
{
    std::vector<Event> events;
    const auto stray = [&events](std::uint8_t byte) { events.push_back(Event{false, byte}); };

    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = data[i];
        switch (m_stage) {
        case Stage::Idle:
            if (byte == kFirstMarker)
                m_stage = Stage::SawAA;
            else
                stray(byte);
            break;
        // After AA: AA 05 gives stray AA then stray 05, while AA AA keeps waiting for BB.
        case Stage::SawAA:
            if (byte == kSecondMarker) {
                m_stage = Stage::SawAABB;
            } else if (byte == kFirstMarker) {
                stray(kFirstMarker); // the earlier AA started nothing; this one may
            } else {
                stray(kFirstMarker);
                stray(byte);
                m_stage = Stage::Idle;
            }
            break;
        case Stage::SawAABB:
            // An AA where the code is due gives up both markers and starts over, so AA BB AA BB 07
            // yields stray AA, stray BB, key 07.
            if (byte == kFirstMarker) {
                stray(kFirstMarker);
                stray(kSecondMarker);
                m_stage = Stage::SawAA;
            } else {
                // Any other byte, BB included, is the key code.
                events.push_back(Event{true, byte});
                m_stage = Stage::Idle;
            }
            break;
        }
    }
    return events;
}

} // namespace metersim

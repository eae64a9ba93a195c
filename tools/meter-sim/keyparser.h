#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace metersim {

// Splits the bytes the program sends into key commands AA BB <code>.
//
// A command may arrive split over any number of reads. Any AA restarts a
// command, including one where the code byte is expected (AA is never a
// code), so the parser resynchronises on the next AA BB. Bytes that belong to
// no command are reported as stray, in arrival order with the keys.
class KeyParser
{
public:
    struct Event
    {
        bool isKey = false;    // true: a complete command; false: one stray byte
        std::uint8_t byte = 0; // the key code, or the stray byte
    };

    std::vector<Event> feed(const std::uint8_t* data, std::size_t size);

private:
    enum class Stage { Idle, SawAA, SawAABB };
    Stage m_stage = Stage::Idle;
};

} // namespace metersim

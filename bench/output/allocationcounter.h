#pragma once

#include <cstddef>

// Bytes on the C heap of this benchmark program, counted by its own malloc
// family (which every allocation of the program and of Qt goes through).
class AllocationCounter
{
public:
    // Starts a measurement: the peak becomes the bytes in use now.
    static void resetPeak();
    static std::size_t inUse();
    static std::size_t peak();
};

/*
 * Maps a registry port name to a COM number by comparing it with COM1 to COM16 in turn.
 */
#include "comport.h"

#include <cstdio>
#include <cstring>

namespace meterlink {

int comPortNumber(const char* registryName)
{
    for (int number = 1; number <= 16; ++number) {
        char candidate[8];
        std::snprintf(candidate, sizeof candidate, "COM%d", number);
        if (std::strcmp(registryName, candidate) == 0)
            return number;
    }
    return fallbackComPort;
}

} // namespace meterlink

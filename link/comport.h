#pragma once

// Plain C++ with no Qt, shared by the Windows registry lookup.

namespace meterlink {

// The port number the registry's port name stands for: "COM1" to "COM16"
// (exactly, case-sensitive) give 1 to 16; any other name gives the fallback 3.
int comPortNumber(const char* registryName);

inline constexpr int fallbackComPort = 3;

} // namespace meterlink

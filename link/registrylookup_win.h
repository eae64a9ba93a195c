#pragma once

// Finding the meter's port on Windows: the bridge's driver lists its port under
// HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM. Plain C++ with no Qt.

namespace meterlink {

struct RegistryLookup
{
    enum Status { Found, KeyNotReadable, NoValue } status = NoValue;
    int comPort = 0; // 1 to 16, or the fallback 3
};

RegistryLookup lookupSerialcommRegistry();

// Whether the system knows a device of this name now ("COM5").
bool dosDeviceExists(const char* name);

} // namespace meterlink

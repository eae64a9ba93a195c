/*
 * Reads the bridge driver's entry under the SERIALCOMM registry key, trying one value name and
 * then a second. The found text becomes a COM port number through comPortNumber, and the status
 * tells a key that could not be opened apart from a key with neither value.
 */
#include "registrylookup_win.h"

#include "comport.h"

#include <windows.h>

namespace meterlink {
namespace {

// Reads a text value into a 100-byte buffer; false when it is missing or longer.
bool readValue(HKEY key, const char* name, char (&buffer)[100], DWORD& length)
{
    DWORD type = 0;
    length = sizeof buffer;
    // length goes in as the buffer size and comes back as the value's byte count; a value too long
    // for the buffer makes the call fail.
    const LONG result =
        RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &length);
    return result == ERROR_SUCCESS && type == REG_SZ && length > 0;
}

} // namespace

RegistryLookup lookupSerialcommRegistry()
{
    RegistryLookup lookup;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS) {
        lookup.status = RegistryLookup::KeyNotReadable;
        return lookup;
    }
    char buffer[100] = {};
    DWORD length = 0;
    const bool found = readValue(key, "\\Device\\silabser0", buffer, length) ||
                       readValue(key, "\\Device\\slabser0", buffer, length);
    // The key is closed before the result is examined, on the found and not-found paths alike.
    RegCloseKey(key);
    if (!found) {
        lookup.status = RegistryLookup::NoValue;
        return lookup;
    }
    // The returned count includes the terminating NUL.
    buffer[length - 1] = '\0';
    lookup.status = RegistryLookup::Found;
    lookup.comPort = comPortNumber(buffer);
    return lookup;
}

bool dosDeviceExists(const char* name)
{
    char target[512];
    // QueryDosDeviceA returns the number of characters written, zero when the name is unknown or
    // its target does not fit.
    return QueryDosDeviceA(name, target, sizeof target) > 0;
}

} // namespace meterlink

/*
 * Chooses at build time the serial control for the platform: the Win32 one on Windows, the POSIX
 * one on every other system.
 */
#include "systemserialcontrol.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "winserialcontrol.h"
#else
#include "posixserialcontrol.h"
#endif

namespace meterlink {

std::unique_ptr<SerialControl> makeSystemSerialControl()
{
#ifdef Q_OS_WIN
    return std::make_unique<WinSerialControl>();
#else
    return std::make_unique<PosixSerialControl>();
#endif
}

} // namespace meterlink

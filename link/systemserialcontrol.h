#pragma once

#include "serialcontrol.h"

#include <memory>

namespace meterlink {

// The serial control of the system the program runs on.
std::unique_ptr<SerialControl> makeSystemSerialControl();

} // namespace meterlink

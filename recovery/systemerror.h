#pragma once

#include <QString>

namespace output {

// The C library's text for an error number (errno), as the system words it.
QString systemReason(int error);

} // namespace output

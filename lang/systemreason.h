#pragma once

#include <QString>

namespace lang {

// The system's own words for why a call failed, as the user's system words
// them: the one place each kind of error number becomes text.

// An error number of the C library (errno).
QString systemReason(int error);

// A Win32 error code (GetLastError). Windows only: defined in
// systemreason_windows.cpp.
QString windowsReason(unsigned long error);

} // namespace lang

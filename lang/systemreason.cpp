/*
 * Turns a C library error number into the system's message, converted from its local 8-bit
 * encoding.
 */
#include "systemreason.h"

#include <cstring>

namespace lang {

QString systemReason(int error)
{
    // The conversion uses the local 8-bit encoding because strerror words its text in the C
    // library's locale.
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace lang

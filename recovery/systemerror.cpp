/*
 * Decodes strerror's text for an error number from the local encoding.
 */
#include "systemerror.h"

#include <cstring>

namespace output {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace output

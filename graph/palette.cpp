/*
 * Colour lookup for the four channels, with one status-strip exception for channel 1.
 */
#include "palette.h"

#include <array>
#include <cstddef>

namespace palette {

// Indexes a fixed four-entry table built once on first call, so channel must be 0 to 3: 0 red, 1
// green, 2 blue, 3 black.
QColor channelColour(int channel)
{
    static const std::array<QColor, 4> colours{QColor(255, 0, 0), QColor(0, 255, 0),
                                               QColor(0, 0, 255), QColor(0, 0, 0)};
    return colours[std::size_t(channel)];
}

// Only channel 1 departs from its trace colour; every other channel is passed on to channelColour
// unchanged.
QColor statusColour(int channel)
{
    return channel == 1 ? statusTemperatureGreen : channelColour(channel);
}

} // namespace palette

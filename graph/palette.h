#pragma once

#include <QColor>

// The channels' colours, in channel order (velocity, temperature, flow, area):
// red, green, blue and black, for the graph's traces and the status strip's
// rows alike.
namespace palette {

QColor channelColour(int channel);

// The status strip writes the temperature row in a darker green than the
// trace, which stays readable on its light band.
inline const QColor statusTemperatureGreen(0, 192, 0);

// The colour of a channel's caption and fields in the status strip.
QColor statusColour(int channel);

} // namespace palette

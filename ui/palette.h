#pragma once

#include <QColor>
#include <QPalette>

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

// The light colours the program's panels were designed in: black texts on
// light grey surfaces and white fields. Set on the main window, whose panels
// draw fixed light surfaces, so that a dark desktop theme does not turn their
// texts light on light.
QPalette designPalette();

} // namespace palette

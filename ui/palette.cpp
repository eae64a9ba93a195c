/*
 * Supplies the colours declared in palette.h. channelColour maps a channel index to its trace
 * colour, statusColour swaps in the darker status green for channel 1 and otherwise defers to
 * channelColour, and designPalette builds the fixed light palette for the main window.
 */
#include "palette.h"

#include <array>
#include <cstddef>

namespace palette {

QColor channelColour(int channel)
{
    static const std::array<QColor, 4> colours{QColor(255, 0, 0), QColor(0, 255, 0),
                                               QColor(0, 0, 255), QColor(0, 0, 0)};
    // The index is not checked, so the channel must lie in 0 to 3.
    return colours[std::size_t(channel)];
}

QColor statusColour(int channel)
{
    // Channel 1 is temperature, so statusColour(1) gives (0, 192, 0), while statusColour(2) gives
    // the trace's blue.
    return channel == 1 ? statusTemperatureGreen : channelColour(channel);
}

QPalette designPalette()
{
    // Qt derives the other roles from the button colour: black texts, white
    // fields, the shades of a light frame.
    QPalette design(QColor(240, 240, 240));
    const QColor text(0, 0, 0);
    // Both groups get the same colours, so a window keeps its look when it loses focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        design.setColor(group, QPalette::WindowText, text);
        design.setColor(group, QPalette::Text, text);
        design.setColor(group, QPalette::ButtonText, text);
        design.setColor(group, QPalette::PlaceholderText, QColor(96, 96, 96));
        design.setColor(group, QPalette::Highlight, QColor(0, 84, 166));
        design.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
        design.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 220));
        design.setColor(group, QPalette::ToolTipText, text);
    }
    // Only these three text roles are greyed for the disabled group; its other roles keep the
    // colours derived from the button colour.
    const QColor disabledText(110, 110, 110);
    design.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    design.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    design.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    return design;
}

} // namespace palette

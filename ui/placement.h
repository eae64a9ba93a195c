#pragma once

#include <QRect>

// Where things sit: the design gives places and sizes in twips (1/1440 inch);
// on screen 15 twips are one pixel. Every window of the program converts
// through here.
namespace placement {

inline constexpr int twipsPerPixel = 15;

// Twips to whole pixels, to the nearest pixel.
inline constexpr int pixels(int twips)
{
    return (twips + twipsPerPixel / 2) / twipsPerPixel;
}

// A rectangle in twips.
struct TwipRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    QRect pixels() const
    {
        return {placement::pixels(left), placement::pixels(top), placement::pixels(width),
                placement::pixels(height)};
    }
};

} // namespace placement

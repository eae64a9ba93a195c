/*
 * Returns fixed twip rectangles for each edition's captions. German and Turkish have their own
 * tables; English, and any value the switch does not match, gets the table after the switch.
 */
#include "captionlayout.h"

namespace captionlayout {

// Brace lists follow GraphCaptions' member order: title, range, range selector, start time and its
// box, count and its box, then italicCaptions; each rectangle is in TwipRect's own field order.
GraphCaptions graphCaptions(lang::Edition edition)
{
    switch (edition) {
    case lang::Edition::German:
        return {{3480, 10, 2775, 375},  {480, 480, 1335, 255},
                {1920, 480, 1695, 315}, {3720, 480, 855, 255},
                {4680, 480, 2535, 285}, {7200, 480, 1305, 255},
                {8640, 480, 1815, 285}, true};
    case lang::Edition::Turkish:
        return {{3960, 0, 3375, 375},   {600, 480, 1455, 375},
                {2040, 480, 1215, 315}, {3360, 480, 1815, 375},
                {5160, 480, 2295, 285}, {7560, 480, 1095, 375},
                {8760, 480, 1695, 285}, true};
    case lang::Edition::English:
        // English breaks out so that the return after the switch serves it, and the compiler can
        // still warn about an edition missing from the switch.
        break;
    }
    // Only this table leaves the graph captions upright.
    return {{3480, 10, 2775, 375},  {840, 480, 720, 225},
            {1920, 480, 1695, 315}, {3360, 480, 1320, 225},
            {5040, 480, 2535, 285}, {7680, 480, 840, 225},
            {8520, 480, 1935, 285}, false};
}

// Lists follow StatusCaptions' order: check-box left, caption left, four caption widths in channel
// order, caption height, the maximum, minimum and unit headings, date, time, time alignment, and
// whether the clock uses the caption font.
StatusCaptions statusCaptions(lang::Edition edition)
{
    switch (edition) {
    case lang::Edition::German:
        return {3000,
                3360,
                {1590, 1140, 1440, 2160},
                255,
                {6120, 0, 840, 225},
                {8280, 0, 840, 225},
                {10440, 0, 660, 255},
                {720, 720, 1680, 225},
                {360, 1080, 1920, 225},
                Qt::AlignHCenter,
                true};
    // Only Turkish left-aligns the time and keeps the clock out of the caption font.
    case lang::Edition::Turkish:
        return {3720,
                4200,
                {855, 975, 855, 855},
                255,
                {6000, 0, 1110, 255},
                {8160, 0, 915, 255},
                {10440, 0, 510, 255},
                {960, 1200, 1815, 255},
                {960, 1440, 1815, 255},
                Qt::AlignLeft,
                false};
    case lang::Edition::English:
        break;
    }
    return {3600,
            3960,
            {960, 1320, 480, 480},
            225,
            {6120, 0, 840, 225},
            {8280, 0, 840, 225},
            {10440, 0, 480, 225},
            {720, 720, 1680, 225},
            {360, 1080, 1920, 225},
            Qt::AlignHCenter,
            true};
}

} // namespace captionlayout

#pragma once

#include "edition.h"

namespace graph {

// A rectangle in twips (1/1440 inch; 15 twips are one pixel on screen).
struct TwipRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where the graph window puts its title, its three top-row captions and the
// controls beside them in one edition. The Turkish title and captions are
// pictures of their text, drawn taller.
struct CaptionLayout
{
    TwipRect title;
    TwipRect range;
    TwipRect rangeSelector;
    TwipRect startTime;
    TwipRect startTimeBox;
    TwipRect count;
    TwipRect countBox;
    bool italicCaptions = false;
};

CaptionLayout captionLayout(lang::Edition edition);

} // namespace graph

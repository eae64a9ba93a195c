#pragma once

#include "edition.h"
#include "placement.h"

#include <Qt>

#include <array>

// Where each edition puts the captions of the graph window and of the status
// strip, in twips: the editions differ in the length of their words, and the
// Turkish title and captions are pictures of their text, drawn taller.
namespace captionlayout {

using placement::TwipRect;

// The graph window's title, its three top-row captions and the controls
// beside them.
struct GraphCaptions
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

GraphCaptions graphCaptions(lang::Edition edition);

// The status strip's check boxes and row captions (they share the row tops),
// its column headings and its clock. The Turkish clock labels use the
// panel's own font.
struct StatusCaptions
{
    int checkLeft;
    int captionLeft;
    std::array<int, 4> captionWidths; // in channel order
    int captionHeight;
    TwipRect maximum;
    TwipRect minimum;
    TwipRect unit;
    TwipRect date;
    TwipRect time;
    Qt::Alignment timeAlignment;
    bool clockInCaptionFont;
};

// The tops of the status strip's four rows, in channel order.
inline constexpr std::array<int, 4> statusRowTops{360, 720, 1080, 1440};

StatusCaptions statusCaptions(lang::Edition edition);

} // namespace captionlayout

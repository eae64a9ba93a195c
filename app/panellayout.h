#pragma once

#include "placement.h"

#include <QRect>

// Where the main window's panels sit, computed once from the design sizes in
// twips (15 twips are one pixel). The main window is its design client area
// plus the frame it had before the frame was removed, so the status panel is
// one pixel lower than designed and the graph ends one pixel short of the
// right edge.
namespace panellayout {

inline constexpr int mainWidthTwips = 13635 + 2 * 60;   // client area plus left and right frame
inline constexpr int mainHeightTwips = 9525 + 450 + 60; // plus caption and bottom frame
inline constexpr int toolbarHeightTwips = 1065;
inline constexpr int tableshowWidthTwips = 2910;
inline constexpr int tableshowHeightTwips = 7185;
inline constexpr int graphWidthTwips = 10830;
inline constexpr int graphHeightTwips = 7185;

inline constexpr int px(int twips)
{
    return placement::pixels(twips);
}

inline constexpr int mainWidth = px(mainWidthTwips);   // 917
inline constexpr int mainHeight = px(mainHeightTwips); // 669

inline QRect toolbar()
{
    return {0, 0, mainWidth, px(toolbarHeightTwips)};
}
inline QRect tableshow()
{
    return {0, px(toolbarHeightTwips), px(tableshowWidthTwips), px(tableshowHeightTwips)};
}
inline QRect frmgraphshow()
{
    return {px(tableshowWidthTwips), px(toolbarHeightTwips), px(graphWidthTwips),
            px(graphHeightTwips)};
}
inline QRect statusfrm()
{
    const float height =
        float(mainHeightTwips) - float(toolbarHeightTwips) - float(tableshowHeightTwips);
    return {0, px(toolbarHeightTwips + tableshowHeightTwips), mainWidth, px(int(height))};
}

} // namespace panellayout

#pragma once

#include <array>
#include <optional>

namespace graph {

// Samples on one screen of the plot, 3 pixels apart.
inline constexpr int samplesPerScreen = 210;
// Samples per scroll-bar step: a tenth of a screen.
inline constexpr int samplesPerStep = 21;
inline constexpr int timeLabelCount = 5;

// The stretch of samples one run of the plot routine shows: samples
// base + 1 .. base + length at x = 3 .. 3 * length pixels. base is the sample
// drawn at x = 0; on the first screen it is 0 and no sample lies there.
struct GraphView
{
    int base = 0;
    int length = 0;
    bool operator==(const GraphView& other) const
    {
        return base == other.base && length == other.length;
    }
};

// The view for a store of count samples while following (browsing false) or
// held at scroll position (1-based). Nothing when the plot routine draws no
// traces: fewer than two samples, or a new page that holds only its first
// sample or none (count = 210c or 210c + 1 while following).
std::optional<GraphView> chooseView(int count, bool browsing, int position);

// The scroll bar's maximum for count samples: 1 while count <= 210, then
// 10 * (count div 210) + 1, the position of the newest page. The minimum is always 1.
int scrollMaximum(int count);

// The sample shown by each time label LabelB0 .. LabelB4 for a view, or 0
// where the view is too short to reach it and the label shows a single space.
std::array<int, timeLabelCount> timeLabelSamples(const GraphView& view);

} // namespace graph

#pragma once

#include <array>

namespace graph {

// The graph's settings, one instance for the whole run.
struct GraphSettings
{
    // The channel value drawn at the plot's top edge, for all four channels.
    double fullScale = 6000.0;
    // Channel k (velocity, temperature, flow, area) is plotted.
    std::array<bool, 4> channelShown{true, true, true, true};
    // The view is held on older samples instead of following the newest.
    bool browsing = false;
};

} // namespace graph

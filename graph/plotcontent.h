#pragma once

#include "graphsettings.h"
#include "graphview.h"

#include <array>
#include <optional>

namespace graph {

// What a drawing of the plot shows: the view and the settings it was drawn
// with. The graph window keeps the content of its retained image to tell a
// drawing that only needs new segments from one that must start afresh.
struct PlotContent
{
    std::optional<GraphView> view;
    double fullScale = 0;
    std::array<bool, 4> channelShown{};

    static PlotContent of(const std::optional<GraphView>& view, const GraphSettings& settings)
    {
        return {view, settings.fullScale, settings.channelShown};
    }
    bool operator==(const PlotContent& other) const
    {
        return view == other.view && fullScale == other.fullScale &&
               channelShown == other.channelShown;
    }
    bool operator!=(const PlotContent& other) const { return !(*this == other); }
};

// True when wanted is shown by adding segments to a drawing of shown: both
// have a view, with the same base, wanted's is longer, and the settings are
// the same. Anything else (another page or scroll position, another range,
// another set of channels) needs a whole new drawing.
bool extendsDrawing(const PlotContent& shown, const PlotContent& wanted);

} // namespace graph

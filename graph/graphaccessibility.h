#pragma once

namespace graph {

// Lets assistive technology see the plot area as a chart named and described
// by the graph window (PlotArea::description). Called before the first plot
// area is made; calling it again does nothing.
void installGraphAccessibility();

} // namespace graph

#pragma once

#include "graphsettings.h"
#include "graphview.h"

#include <optional>

namespace graph {

// Which stretch of the data the graph shows: the scroll bar's range and
// position and the settings' browsing flag. The graph window mirrors this
// state in HScroll1 and forwards the bar's changes here.
class GraphNavigation
{
public:
    explicit GraphNavigation(GraphSettings& settings);

    int minimum() const { return 1; }
    int maximum() const { return m_maximum; }
    int position() const { return m_position; }

    // The scroll part of appending a sample, called once the store holds count
    // samples: the maximum grows with each new page and, while following, the
    // position goes to it. Returns true when the position moved; the caller
    // then runs the change handler (positionChanged) before redrawing.
    bool sampleCounted(int count);

    // The change handler: the position is now position, set by the user or by
    // sampleCounted. Browsing holds while the position is below the maximum
    // and there is more than one screen of samples.
    void positionChanged(int position, int count);

    // The view the plot routine draws for count samples.
    std::optional<GraphView> view(int count) const;

private:
    GraphSettings& m_settings;
    int m_maximum = 1;
    int m_position = 1;
};

} // namespace graph

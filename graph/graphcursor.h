#pragma once

#include "graphview.h"

#include <optional>

namespace graph {

// A stretch of samples first..last (1-based, first < last) chosen on the plot.
struct SampleStretch
{
    int first = 0;
    int last = 0;
    bool operator==(const SampleStretch& other) const
    {
        return first == other.first && last == other.last;
    }
    bool operator!=(const SampleStretch& other) const { return !(*this == other); }
};

// The x pixel of sample k in view, in logical pixels across the plot area:
// 3 * (k - view.base), as the plot routine draws it.
int xOfSample(const GraphView& view, int sample);

// The sample of view nearest to x (logical pixels across the plot area),
// one of base + 1 .. base + length; a point left or right of them gives the
// first or the last.
int sampleAtX(const GraphView& view, double x);

// Whether view shows sample k (base + 1 .. base + length).
bool viewShows(const GraphView& view, int sample);

// The scroll position (1-based, as GraphNavigation keeps it) closest to
// position whose view of count samples shows sample: position itself when it
// does, else the one that turns the view just far enough, so that the sample
// lands at the edge it came in by.
int positionShowing(int sample, int position, int count);

// The cursor and the chosen stretch of the graph, in sample numbers, moved by
// the pointer and the keys. Knows nothing of widgets: the graph window hands
// it the view on screen and pixel positions across the plot area, and draws
// what it holds.
class GraphCursor
{
public:
    // The sample the cursor stands on; none while it is hidden.
    std::optional<int> cursor() const { return m_cursor; }
    // The chosen stretch, at least two samples; none while nothing is chosen.
    std::optional<SampleStretch> selection() const { return m_selection; }

    // The pointer moved to x over view: the cursor goes to the nearest sample
    // and, while a drag goes on, the stretch reaches from where it began to it.
    void pointerMoved(const GraphView& view, double x);
    // A press of the button at x starts a drag there; what was chosen goes.
    void pointerPressed(const GraphView& view, double x);
    // The release ends the drag; a press released on the sample it began at
    // leaves nothing chosen.
    void pointerReleased(const GraphView& view, double x);
    // The pointer left the plot: a cursor it placed goes, unless a drag holds
    // it; the chosen stretch stays.
    void pointerLeft();
    // Whether a drag goes on (from press to release).
    bool dragging() const { return m_dragAnchor.has_value(); }
    // The edge of a plot width pixels wide that a drag with the pointer at x
    // is held at or beyond: -1 the left, 1 the right, 0 none (inside, or no
    // drag). The graph window turns the view that way while it is held.
    int dragEdge(double x, int width) const;

    // An arrow key, with Shift or without: Left and Right move the cursor one
    // sample, within 1 .. count; with Shift the chosen stretch grows or
    // shrinks from the end the cursor stands on, or starts where the cursor
    // stood. A cursor that is hidden or outside view first appears at view's
    // last sample and moves no further on that key. The caller turns the view
    // to the cursor (positionShowing). Returns whether the key was an arrow.
    bool arrowKey(int key, bool shift, const GraphView& view, int count);

    // Hides the cursor and lets go of the chosen stretch (Escape).
    void clear();
    // Lets go of the chosen stretch alone.
    void clearSelection();

    // The store now holds count samples; anything beyond goes (a store that
    // was emptied).
    void samplesCounted(int count);

private:
    void extendTo(int anchor, int sample);

    std::optional<int> m_cursor;
    std::optional<SampleStretch> m_selection;
    // Where a drag began; set from press to release.
    std::optional<int> m_dragAnchor;
    // The cursor was last placed by the pointer, not by a key.
    bool m_placedByPointer = false;
};

} // namespace graph

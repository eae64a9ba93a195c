/*
 * Maps sample numbers to pixel x on the plot and back, 3 pixels per sample, and keeps the cursor
 * and the chosen stretch. A press sets a drag anchor, moves stretch the selection from it and the
 * release ends the drag. Arrow keys move the cursor and grow the stretch from the end it stands
 * on. extendTo turns an anchor and a sample into the stretch, or drops it when they are equal.
 * samplesCounted must follow any shrink of the store.
 */
#include "graphcursor.h"

#include <Qt>

#include <algorithm>
#include <cmath>

namespace graph {

namespace {

// Logical pixels between two samples of a trace.
constexpr int pointSpacing = 3;

} // namespace

int xOfSample(const GraphView& view, int sample)
{
    return pointSpacing * (sample - view.base);
}

int sampleAtX(const GraphView& view, double x)
{
    // x 10 rounds to step 3; x 0 gives step 0, clamped to 1, so a point left of the first sample
    // picks base + 1.
    const int step = int(std::lround(x / pointSpacing));
    return view.base + std::clamp(step, 1, view.length);
}

bool viewShows(const GraphView& view, int sample)
{
    return sample > view.base && sample <= view.base + view.length;
}

int positionShowing(int sample, int position, int count)
{
    const int maximum = scrollMaximum(count);
    // Every view but the following one of the first screen starts at
    // samplesPerStep * (position - 1); that one is position 1 with base 0 too.
    const int base = samplesPerStep * (position - 1);
    // Sample 40 at position 4 (base 63): 39 / 21 + 1 = 2, base 21, which shows 22..231.
    if (sample <= base)
        return std::clamp((sample - 1) / samplesPerStep + 1, 1, maximum);
    // Sample 300 at position 1: over 90, rounded up 90 / 21 = 5, so position 6 with base 105,
    // which shows 106..315.
    if (sample > base + samplesPerScreen) {
        const int over = sample - samplesPerScreen;
        return std::clamp((over + samplesPerStep - 1) / samplesPerStep + 1, 1, maximum);
    }
    return position;
}

void GraphCursor::pointerMoved(const GraphView& view, double x)
{
    m_cursor = sampleAtX(view, x);
    m_placedByPointer = true;
    if (m_dragAnchor)
        extendTo(*m_dragAnchor, *m_cursor);
}

void GraphCursor::pointerPressed(const GraphView& view, double x)
{
    m_cursor = sampleAtX(view, x);
    m_placedByPointer = true;
    m_dragAnchor = m_cursor;
    m_selection.reset();
}

void GraphCursor::pointerReleased(const GraphView& view, double x)
{
    // A release with no press before it changes nothing.
    if (!m_dragAnchor)
        return;
    pointerMoved(view, x);
    m_dragAnchor.reset();
}

void GraphCursor::pointerLeft()
{
    // A cursor last moved by a key stays when the pointer leaves.
    if (m_placedByPointer && !m_dragAnchor)
        m_cursor.reset();
}

int GraphCursor::dragEdge(double x, int width) const
{
    if (!m_dragAnchor)
        return 0;
    if (x <= 0)
        return -1;
    if (x >= width - 1)
        return 1;
    return 0;
}

bool GraphCursor::arrowKey(int key, bool shift, const GraphView& view, int count)
{
    int step = 0;
    if (key == Qt::Key_Left)
        step = -1;
    else if (key == Qt::Key_Right)
        step = 1;
    else
        return false;
    m_placedByPointer = false;
    // The key only places the cursor at the last sample in view; it takes effect from the next
    // press.
    if (!m_cursor || !viewShows(view, *m_cursor)) {
        m_cursor = view.base + view.length;
        return true;
    }
    const int from = *m_cursor;
    // std::max keeps the range 1..1 even when count is 0.
    const int to = std::clamp(from + step, 1, std::max(count, 1));
    m_cursor = to;
    if (!shift)
        return true;
    // The end of the stretch the cursor stood on moves; the other stays.
    int anchor = from;
    // With stretch 10..20 and the cursor on 20, Shift+Left keeps 10 and gives 10..19; a cursor on
    // neither end anchors a new stretch where it stood.
    if (m_selection && from == m_selection->last)
        anchor = m_selection->first;
    else if (m_selection && from == m_selection->first)
        anchor = m_selection->last;
    extendTo(anchor, to);
    return true;
}

void GraphCursor::clear()
{
    m_cursor.reset();
    m_selection.reset();
    m_dragAnchor.reset();
}

void GraphCursor::clearSelection()
{
    m_selection.reset();
}

void GraphCursor::samplesCounted(int count)
{
    // Each part is dropped separately, so a cursor within count survives a stretch that reached
    // past it.
    if (m_cursor && *m_cursor > count)
        m_cursor.reset();
    if (m_dragAnchor && *m_dragAnchor > count)
        m_dragAnchor.reset();
    if (m_selection && m_selection->last > count)
        m_selection.reset();
}

void GraphCursor::extendTo(int anchor, int sample)
{
    if (anchor == sample)
        m_selection.reset();
    else
        m_selection = SampleStretch{std::min(anchor, sample), std::max(anchor, sample)};
}

} // namespace graph

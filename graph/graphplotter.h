#pragma once

#include "graphsettings.h"
#include "graphview.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <optional>

namespace model {
class SampleStore;
}

namespace graph {

// The plot routine's drawing: the traces of one view and the grid, in the
// plot area Picture1 of width x height logical pixels. The image may have any
// device pixel ratio: traces and grid are then drawn one device pixel thin,
// and at ratio 1 one pixel per logical pixel.
//
// Each trace is drawn as separate segments, segment j from point j - 1 to
// point j, so a segment's pixels depend on its two end points alone. That is
// what lets extend() draw a stretch of the plot again exactly.
class GraphPlotter
{
public:
    static constexpr int width = 632;  // logical pixels
    static constexpr int height = 356; // logical pixels

    // background: the plot area's colour (the platform's window background);
    // gridColour: the dotted grid's colour (the platform's window text). Both
    // are drawn opaque.
    GraphPlotter(const QColor& background, const QColor& gridColour);

    // An image of the plot area's size at device pixel ratio `ratio`
    // ((width x height) * ratio device pixels), in `format`, erased to the
    // background colour. format is Format_RGB32 or Format_ARGB32_Premultiplied.
    QImage blankImage(qreal ratio = 1.0, QImage::Format format = QImage::Format_RGB32) const;

    // Erases image (a blankImage of any ratio) and, when there is a view,
    // draws each shown channel's trace from the store's samples of that view;
    // then draws the grid over the traces. No view: only the erased area and
    // the grid.
    void draw(QImage& image, const model::SampleStore& store, const GraphSettings& settings,
              const std::optional<GraphView>& view) const;

    // Brings an image that draw() made for {view.base, drawnLength} with the
    // same store and settings up to view (same base, 2 <= drawnLength <=
    // view.length) by drawing again only the columns the new segments touch.
    // The image is then pixel for pixel what draw(view) makes. Returns the
    // logical rectangle that changed (empty when nothing did).
    QRect extend(QImage& image, const model::SampleStore& store, const GraphSettings& settings,
                 const GraphView& view, int drawnLength);

    // The y pixel of value u at full scale R: 354 - u * 354 / R in double,
    // rounded to single precision. Not clamped: values outside 0 .. R land
    // outside the plot area.
    static float yOf(double value, double fullScale);

private:
    void drawSegments(QImage& image, const model::SampleStore& store, const GraphSettings& settings,
                      const GraphView& view, int firstSegment, int lastSegment) const;
    void drawGrid(QImage& image, int fromColumn, int toColumn) const;

    QColor m_background;
    QColor m_gridColour;
    // extend() draws the segments whole into this image, then copies the
    // columns that changed: segments cut by a clip would be drawn differently.
    QImage m_scratch;
};

} // namespace graph

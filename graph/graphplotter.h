#pragma once

#include "graphsettings.h"
#include "graphview.h"

#include <QColor>
#include <QImage>
#include <QPoint>

#include <optional>
#include <vector>

namespace model {
class SampleStore;
}

namespace graph {

// The plot routine's drawing: the traces of one view and the grid, in pixels
// of the plot area Picture1. Keeps no state between runs; every run replaces
// the whole image.
class GraphPlotter
{
public:
    static constexpr int width = 632;
    static constexpr int height = 356;

    // background: the plot area's colour (the platform's window background);
    // gridColour: the dotted grid's colour (the platform's window text).
    GraphPlotter(const QColor& background, const QColor& gridColour);

    // An image of the plot area's size, erased to the background colour.
    QImage blankImage() const;

    // Erases image (width x height) and, when there is a view, draws one
    // polyline per shown channel from the store's samples of that view; then
    // draws the grid over the traces. No view: only the erased area and the grid.
    void draw(QImage& image, const model::SampleStore& store, const GraphSettings& settings,
              const std::optional<GraphView>& view) const;

    // The y pixel of value u at full scale R: 354 - u * 354 / R in double,
    // rounded to single precision. Not clamped: values outside 0 .. R land
    // outside the plot area.
    static float yOf(double value, double fullScale);

    // The trace colour of channel k (0 velocity .. 3 area).
    static QColor traceColour(int channel);

private:
    QColor m_background;
    QColor m_gridColour;
    std::vector<QPoint> m_gridDots;
};

} // namespace graph

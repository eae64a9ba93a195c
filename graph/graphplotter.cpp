#include "graphplotter.h"

#include "samplestore.h"

#include <QPainter>
#include <QPen>
#include <QPointF>

#include <array>

namespace graph {

namespace {

constexpr double zeroLine = 354.0;
constexpr std::array<int, 5> gridRows{59, 118, 177, 236, 295};
constexpr std::array<int, 3> gridColumns{160, 311, 472};

} // namespace

GraphPlotter::GraphPlotter(const QColor& background, const QColor& gridColour)
    : m_background(background), m_gridColour(gridColour)
{
    // Dotted lines: every other pixel, starting at the area's edge.
    for (const int y : gridRows) {
        for (int x = 0; x < width; x += 2)
            m_gridDots.emplace_back(x, y);
    }
    for (const int x : gridColumns) {
        for (int y = 0; y < height; y += 2)
            m_gridDots.emplace_back(x, y);
    }
}

QImage GraphPlotter::blankImage() const
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(m_background);
    return image;
}

float GraphPlotter::yOf(double value, double fullScale)
{
    return float(zeroLine - value * zeroLine / fullScale);
}

QColor GraphPlotter::traceColour(int channel)
{
    static const std::array<QColor, model::channelCount> colours{
        QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(0, 0, 0)};
    return colours[std::size_t(channel)];
}

void GraphPlotter::draw(QImage& image, const model::SampleStore& store,
                        const GraphSettings& settings, const std::optional<GraphView>& view) const
{
    image.fill(m_background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);

    if (view) {
        const int base = view->base;
        const int length = view->length;
        // Point 0 is sample base at x = 0; on the first screen (base 0) it is
        // sample 1, which gives the flat stub from x = 0 to x = 3.
        const int first = base == 0 ? 1 : base;
        std::array<QPointF, samplesPerScreen + 1> points;
        for (const model::Channel channel : model::allChannels) {
            if (!settings.channelShown[channel])
                continue;
            points[0] = QPointF(0.0, double(yOf(store.value(first, channel), settings.fullScale)));
            for (int j = 1; j <= length; ++j) {
                points[std::size_t(j)] =
                    QPointF(double(float(3 * j)),
                            double(yOf(store.value(base + j, channel), settings.fullScale)));
            }
            painter.setPen(QPen(traceColour(channel), 0, Qt::SolidLine));
            painter.drawPolyline(points.data(), length + 1);
        }
    }

    painter.setPen(QPen(m_gridColour, 0));
    painter.drawPoints(m_gridDots.data(), int(m_gridDots.size()));
}

} // namespace graph

#include "graphplotter.h"

#include "palette.h"

#include "samplestore.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace graph {

namespace {

constexpr double zeroLine = 354.0;
constexpr std::array<int, 5> gridRows{59, 118, 177, 236, 295};
constexpr std::array<int, 3> gridColumns{160, 311, 472};
// Logical pixels between two points of a trace.
constexpr int pointSpacing = 3;
// A segment's pixels stay within one device pixel of the box around its end
// points; one more leaves room for rounding.
constexpr int segmentReach = 2;

// Rows of pixels of the 32-bit formats the plotter draws in. The colours are
// opaque, so a colour's pixel value is the same in both.
class PixelRows
{
public:
    explicit PixelRows(QImage& image)
        : m_bits(image.bits()), m_stride(std::size_t(image.bytesPerLine())), m_rows(image.height())
    {
    }
    int count() const { return m_rows; }
    QRgb* operator[](int y) const { return reinterpret_cast<QRgb*>(m_bits + m_stride * y); }

private:
    uchar* m_bits;
    std::size_t m_stride;
    int m_rows;
};

void fillColumns(QImage& image, int from, int to, QRgb colour)
{
    const PixelRows rows(image);
    for (int y = 0; y < rows.count(); ++y)
        std::fill(rows[y] + from, rows[y] + to, colour);
}

void copyColumns(QImage& source, QImage& target, int from, int to)
{
    const PixelRows sourceRows(source);
    const PixelRows targetRows(target);
    const std::size_t bytes = std::size_t(to - from) * sizeof(QRgb);
    for (int y = 0; y < targetRows.count(); ++y)
        std::memcpy(targetRows[y] + from, sourceRows[y] + from, bytes);
}

} // namespace

GraphPlotter::GraphPlotter(const QColor& background, const QColor& gridColour)
    : m_background(QColor::fromRgb(background.rgb())),
      m_gridColour(QColor::fromRgb(gridColour.rgb()))
{
}

QImage GraphPlotter::blankImage(qreal ratio, QImage::Format format) const
{
    QImage image(QSize(width, height) * ratio, format);
    image.setDevicePixelRatio(ratio);
    image.fill(m_background.rgb());
    return image;
}

float GraphPlotter::yOf(double value, double fullScale)
{
    return float(zeroLine - value * zeroLine / fullScale);
}

void GraphPlotter::draw(QImage& image, const model::SampleStore& store,
                        const GraphSettings& settings, const std::optional<GraphView>& view) const
{
    image.fill(m_background.rgb());
    if (view)
        drawSegments(image, store, settings, *view, 1, view->length);
    drawGrid(image, 0, image.width());
}

QRect GraphPlotter::extend(QImage& image, const model::SampleStore& store,
                           const GraphSettings& settings, const GraphView& view, int drawnLength)
{
    if (view.length <= drawnLength)
        return {};
    const qreal ratio = image.devicePixelRatio();
    // The device columns the new segments can reach: [from, to).
    const int from =
        std::max(0, int(std::floor(pointSpacing * drawnLength * ratio)) - segmentReach);
    const int to = std::min(image.width(),
                            int(std::ceil(pointSpacing * view.length * ratio)) + segmentReach + 1);
    // Older segments that reach into those columns are drawn again with them,
    // in the same channel order as a full drawing.
    int firstSegment = drawnLength + 1;
    while (firstSegment > 1 &&
           std::ceil(pointSpacing * (firstSegment - 1) * ratio) + segmentReach >= from)
        --firstSegment;

    if (m_scratch.size() != image.size() || m_scratch.format() != image.format())
        m_scratch = QImage(image.size(), image.format());
    m_scratch.setDevicePixelRatio(ratio);
    fillColumns(m_scratch, from, to, m_background.rgb());
    drawSegments(m_scratch, store, settings, view, firstSegment, view.length);
    copyColumns(m_scratch, image, from, to);
    drawGrid(image, from, to);

    const int left = int(std::floor(from / ratio));
    const int right = int(std::ceil(to / ratio));
    return QRect(left, 0, right - left, height) & QRect(0, 0, width, height);
}

void GraphPlotter::drawSegments(QImage& image, const model::SampleStore& store,
                                const GraphSettings& settings, const GraphView& view,
                                int firstSegment, int lastSegment) const
{
    // Point 0 is sample base at x = 0; on the first screen (base 0) it is
    // sample 1, which gives the flat stub from x = 0 to x = 3.
    const int firstSample = view.base == 0 ? 1 : view.base;
    const auto point = [&](int j, model::Channel channel) {
        const int sample = j == 0 ? firstSample : view.base + j;
        return QPointF(double(float(pointSpacing * j)),
                       double(yOf(store.value(sample, channel), settings.fullScale)));
    };

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    std::array<QLineF, samplesPerScreen> segments;
    for (const model::Channel channel : model::allChannels) {
        if (!settings.channelShown[channel])
            continue;
        int n = 0;
        QPointF start = point(firstSegment - 1, channel);
        for (int j = firstSegment; j <= lastSegment; ++j) {
            const QPointF end = point(j, channel);
            segments[std::size_t(n++)] = QLineF(start, end);
            start = end;
        }
        // A cosmetic pen: one device pixel wide at any ratio.
        painter.setPen(QPen(palette::channelColour(channel), 0, Qt::SolidLine));
        painter.drawLines(segments.data(), n);
    }
}

void GraphPlotter::drawGrid(QImage& image, int fromColumn, int toColumn) const
{
    // Dotted lines: every other device pixel, starting at the area's edge.
    const qreal ratio = image.devicePixelRatio();
    const QRgb dot = m_gridColour.rgb();
    const PixelRows rows(image);
    for (const int y : gridRows) {
        const int row = qRound(y * ratio);
        if (row >= rows.count())
            continue;
        for (int x = fromColumn + (fromColumn & 1); x < toColumn; x += 2)
            rows[row][x] = dot;
    }
    for (const int x : gridColumns) {
        const int column = qRound(x * ratio);
        if (column < fromColumn || column >= toColumn)
            continue;
        for (int y = 0; y < rows.count(); y += 2)
            rows[y][column] = dot;
    }
}

} // namespace graph

#include "focusring.h"

#include <QPainter>

namespace focusring {
namespace {

const QColor ringColour(255, 190, 0);
const QColor innerColour(12, 10, 10);
constexpr int ringWidth = 2; // px

// Strokes the shape made for area twice: the amber ring along the edge, the
// dark line just inside it.
template <typename Shape> void stroke(QPainter& painter, const QRect& area, Shape shape)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ringColour, ringWidth));
    shape(QRectF(area).adjusted(1, 1, -1, -1));
    painter.setPen(QPen(innerColour, 1));
    shape(QRectF(area).adjusted(2.5, 2.5, -2.5, -2.5));
    painter.restore();
}

} // namespace

void drawRect(QPainter& painter, const QRect& area)
{
    stroke(painter, area, [&painter](const QRectF& r) { painter.drawRect(r); });
}

void drawRoundedRect(QPainter& painter, const QRect& area, qreal radius)
{
    stroke(painter, area,
           [&painter, radius](const QRectF& r) { painter.drawRoundedRect(r, radius, radius); });
}

void drawEllipse(QPainter& painter, const QRect& area)
{
    stroke(painter, area, [&painter](const QRectF& r) { painter.drawEllipse(r); });
}

} // namespace focusring

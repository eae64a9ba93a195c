#include "plotarea.h"

#include <QPaintEvent>
#include <QPainter>

namespace graph {

PlotArea::PlotArea(const QImage& initial, QWidget* parent) : QWidget(parent), m_image(initial)
{
    setFixedSize(m_image.size());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

void PlotArea::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_image, event->rect());
}

} // namespace graph

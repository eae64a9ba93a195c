/*
 * A horizontal scroll bar that takes focus only by Tab and draws a focus ring over itself while
 * focused.
 */
#include "pagescrollbar.h"

#include "focusring.h"

#include <QPainter>

namespace graph {

PageScrollBar::PageScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::TabFocus);
}

void PageScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        focusring::drawRect(painter, rect());
    }
}

} // namespace graph

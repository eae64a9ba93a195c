#pragma once

#include <QRect>

class QPainter;

// The mark of the control that has the keyboard focus, drawn by the program's
// own picture controls: an amber ring with a dark line inside it, seen on the
// light and on the dark parts of their pictures alike.
namespace focusring {

void drawRect(QPainter& painter, const QRect& area);
void drawRoundedRect(QPainter& painter, const QRect& area, qreal radius);
void drawEllipse(QPainter& painter, const QRect& area);

} // namespace focusring

/*
 * Hands a press on a widget to the window system to move its top-level window.
 */
#include "windowdrag.h"

#include <QWidget>
#include <QWindow>

void beginWindowDrag(QWidget* widget)
{
    QWidget* window = widget->window();
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (QWindow* handle = window->windowHandle())
        handle->startSystemMove();
}

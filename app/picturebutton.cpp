/*
 * Draws a picture inside a one-pixel border and, on a labelled button, swaps between the normal
 * and hover pictures of the shared list as the pointer moves. Both constructors pass through
 * setUp, then showPicture sizes the widget to the picture plus the border on each side. setPicture
 * and pointerAt return at once on a fixed-picture button, where m_pictures stays null. The mouse
 * handlers accept their events so that they stop at the button.
 */
#include "picturebutton.h"

#include "focusring.h"
#include "keypicture.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor borderColour(36, 40, 48);

} // namespace

// With w = 30 every x from 0 to 30 counts as over: 31 positions, one more than the picture is
// wide, so the right border pixel is included.
bool pointerOverInterior(int x, int y, int w, int h)
{
    return x >= 0 && x <= w && y >= 0 && y <= h;
}

PictureButton::PictureButton(const QPixmap& picture, const QString& toolTip,
                             const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent)
{
    setUp(toolTip, accessibleName);
    showPicture(picture);
}

PictureButton::PictureButton(const ToolbarPictures& pictures, int normal, int hover,
                             const QString& toolTip, const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent), m_pictures(&pictures), m_normal(normal), m_hover(hover),
      m_number(normal)
{
    setUp(toolTip, accessibleName);
    setMouseTracking(true);
    showPicture(pictures.startPicture(normal));
}

void PictureButton::setUp(const QString& toolTip, const QString& accessibleName)
{
    setToolTip(toolTip);
    setAccessibleName(accessibleName);
    setCursor(fingerCursor());
    setFocusPolicy(Qt::TabFocus);
}

void PictureButton::setPicture(int number)
{
    if (!m_pictures)
        return;
    m_number = number;
    showPicture(m_pictures->listPicture(number));
}

void PictureButton::showPicture(const QPixmap& picture)
{
    m_picture = picture;
    // A 24x24 picture gives a 26x26 button; sizeHint computes the same size, so a layout keeps it.
    resize(picture.size() + QSize(2 * border, 2 * border));
    update();
}

QSize PictureButton::sizeHint() const
{
    return m_picture.size() + QSize(2 * border, 2 * border);
}

void PictureButton::pointerAt(QPoint pos)
{
    if (!m_pictures)
        return;
    const QSize interior = interiorSize();
    // Shifting by the border puts the interior's top-left at 0,0: widget x 0, the left border,
    // becomes -1 and fails the rule, and widget x 31 on a 32-pixel button becomes 30 and passes.
    const bool over = pointerOverInterior(pos.x() - border, pos.y() - border, interior.width(),
                                          interior.height());
    setPicture(over ? m_hover : m_normal);
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(border, border, m_picture);
    painter.setPen(borderColour);
    painter.setBrush(Qt::NoBrush);
    // The rectangle is one pixel smaller on the right and bottom because a one-pixel pen draws one
    // pixel past the rectangle's width and height.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus())
        focusring::drawRect(painter, rect().adjusted(border, border, -border, -border));
}

void PictureButton::mouseMoveEvent(QMouseEvent* event)
{
    pointerAt(event->position().toPoint());
    // Plain moves are handled here alone; only while the left button is held does the base class
    // see the move, to follow whether the press is still over the button.
    if (event->buttons() & Qt::LeftButton)
        QAbstractButton::mouseMoveEvent(event);
    event->accept();
}

void PictureButton::leaveEvent(QEvent* event)
{
    if (m_pictures)
        setPicture(m_normal);
    QAbstractButton::leaveEvent(event);
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    QAbstractButton::mousePressEvent(event);
    event->accept();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractButton::mouseReleaseEvent(event);
    event->accept();
}

void PictureButton::keyPressEvent(QKeyEvent* event)
{
    // An auto-repeated Return or Enter is ignored, so holding the key gives one click; every other
    // key, Space among them, goes to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

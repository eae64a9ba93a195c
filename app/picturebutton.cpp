#include "picturebutton.h"

#include "keypicture.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor borderColour(36, 40, 48);

} // namespace

bool pointerOverInterior(int x, int y, int w, int h)
{
    return x >= 0 && x <= w && y >= 0 && y <= h;
}

PictureButton::PictureButton(const QPixmap& picture, const QString& toolTip, QWidget* parent)
    : QWidget(parent)
{
    setToolTip(toolTip);
    setCursor(fingerCursor());
    showPicture(picture);
}

PictureButton::PictureButton(const ToolbarPictures& pictures, ToolbarPictures::Number normal,
                             ToolbarPictures::Number hover, const QString& toolTip, QWidget* parent)
    : QWidget(parent), m_pictures(&pictures), m_normal(normal), m_hover(hover), m_number(normal)
{
    setToolTip(toolTip);
    setCursor(fingerCursor());
    setMouseTracking(true);
    showPicture(pictures.startPicture(normal));
}

void PictureButton::setPicture(ToolbarPictures::Number number)
{
    if (!m_pictures)
        return;
    m_number = number;
    showPicture(m_pictures->listPicture(number));
}

void PictureButton::showPicture(const QPixmap& picture)
{
    m_picture = picture;
    resize(picture.size() + QSize(2 * border, 2 * border));
    update();
}

void PictureButton::pointerAt(QPoint pos)
{
    if (!m_pictures)
        return;
    const QSize interior = interiorSize();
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
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PictureButton::mouseMoveEvent(QMouseEvent* event)
{
    pointerAt(event->position().toPoint());
}

void PictureButton::leaveEvent(QEvent*)
{
    if (m_pictures)
        setPicture(m_normal);
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

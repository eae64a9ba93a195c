#include "keypicture.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QCursor fingerCursor()
{
    QSvgRenderer renderer(QStringLiteral(":/meter/fingercursor.svg"));
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    return QCursor(pixmap, 11, 2);
}

KeyPicture::KeyPicture(std::uint8_t keyCode, bool round, QWidget* parent)
    : QWidget(parent), m_keyCode(keyCode), m_round(round)
{
    setCursor(fingerCursor());
    setAttribute(Qt::WA_TranslucentBackground);
}

void KeyPicture::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_held = true;
    update();
}

void KeyPicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_held)
        return;
    m_held = false;
    update();
    if (rect().contains(event->position().toPoint()))
        emit clicked(m_keyCode);
}

void KeyPicture::paintEvent(QPaintEvent*)
{
    if (!m_held)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 70));
    if (m_round)
        painter.drawEllipse(rect());
    else
        painter.drawRoundedRect(rect(), 7, 7);
}

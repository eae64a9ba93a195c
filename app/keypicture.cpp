/*
 * Makes the clickable key pictures laid over the meter drawing, and the finger cursor they use,
 * drawn from an SVG resource. Each key sends its own key code with keyClicked whenever it is
 * clicked. It paints only a shade while held down and a ring while it has the focus, so the
 * drawing underneath shows through.
 */
#include "keypicture.h"

#include "focusring.h"

#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

constexpr qreal keyRadius = 7; // px, the corners of the drawn keys

} // namespace

QCursor fingerCursor()
{
    QSvgRenderer renderer(QStringLiteral(":/meter/fingercursor.svg"));
    QPixmap pixmap(32, 32);
    // The transparent fill keeps the pixels around the hand see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    // The hot spot at 11, 2 in the 32 by 32 picture is the tip of the finger.
    return QCursor(pixmap, 11, 2);
}

KeyPicture::KeyPicture(std::uint8_t keyCode, bool round, const QString& accessibleName,
                       QWidget* parent)
    : QAbstractButton(parent), m_keyCode(keyCode), m_round(round)
{
    setCursor(fingerCursor());
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(accessibleName);
    connect(this, &QAbstractButton::clicked, this, [this] { emit keyClicked(m_keyCode); });
}

void KeyPicture::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeat is skipped, so holding Return down clicks once. Other keys, Space among them,
    // are left to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void KeyPicture::paintEvent(QPaintEvent*)
{
    // In neither state nothing is painted, and the key in the drawing shows as it is.
    if (!isDown() && !hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown()) {
        painter.setPen(Qt::NoPen);
        // An alpha of 70 out of 255 darkens the key faintly.
        painter.setBrush(QColor(0, 0, 0, 70));
        if (m_round)
            painter.drawEllipse(rect());
        else
            painter.drawRoundedRect(rect(), keyRadius, keyRadius);
    }
    if (hasFocus()) {
        if (m_round)
            focusring::drawEllipse(painter, rect());
        else
            focusring::drawRoundedRect(painter, rect(), keyRadius);
    }
}

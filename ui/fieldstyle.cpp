/*
 * Proxy style that caches a line edit's panel as a pixmap in QPixmapCache and draws that pixmap at
 * the panel's place. Any other primitive, an option that is not a frame option, or a painter that
 * scales or rotates goes straight to the base style. The base style is a fresh instance of the
 * application's current style, looked up by name.
 */
#include "fieldstyle.h"

#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOptionFrame>

// QProxyStyle takes ownership of its base style, so a new instance is made instead of handing over
// the application's own style.
FieldStyle::FieldStyle(QObject* parent)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{
    // QProxyStyle's constructor takes no parent, so it is set here; the parent then deletes the
    // style.
    setParent(parent);
}

void FieldStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    // The device painted on: for a widget, the backing store or the picture
    // it is rendered into, whose ratio may differ from the widget's.
    const QPaintDevice* target =
        painter->paintEngine() ? painter->paintEngine()->paintDevice() : painter->device();
    // Only a panel painted unscaled is kept as a picture.
    if (element != PE_PanelLineEdit || !frame || !target ||
        painter->transform().type() > QTransform::TxTranslate) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = target->devicePixelRatio();
    // Each option field that changes the panel's look is in the key, so a panel that differs in
    // any of them gets its own picture.
    const QString key = QStringLiteral("meter-field-panel %1x%2 @%3 s%4 p%5 l%6 m%7 f%8 d%9")
                            .arg(frame->rect.width())
                            .arg(frame->rect.height())
                            .arg(ratio)
                            .arg(int(frame->state))
                            .arg(frame->palette.cacheKey())
                            .arg(frame->lineWidth)
                            .arg(frame->midLineWidth)
                            .arg(int(frame->features))
                            .arg(int(frame->direction));
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        // The pixel size is the logical size times the ratio: a 100x20 panel at ratio 2 gets a
        // 200x40 pixmap, drawn at 100x20.
        picture = QPixmap(frame->rect.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        // Moving the copy to the origin draws the panel into the pixmap's corner, so one cached
        // picture fits any position.
        QStyleOptionFrame atOrigin = *frame;
        atOrigin.rect.moveTo(0, 0);
        QPainter picturePainter(&picture);
        QProxyStyle::drawPrimitive(element, &atOrigin, &picturePainter, widget);
        picturePainter.end();
        QPixmapCache::insert(key, picture);
    }
    // A pure translation is allowed above because the painter applies it to this pixmap as it
    // would to the panel.
    painter->drawPixmap(frame->rect.topLeft(), picture);
}

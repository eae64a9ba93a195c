/*
 * Shows the plot's retained image and keeps that image matched to the screen. Painting first
 * checks the image against the widget's device pixel ratio and the backing store's format, and
 * asks the owner to redraw everything when they differ. It then copies only the exposed rectangle.
 * The overlay and focus ring are drawn on top for the eye alone, never into the image. An
 * Announcer owned by the widget turns description changes into throttled accessibility events, and
 * the widget relays its announced signal.
 */
#include "plotarea.h"

#include "focusring.h"

#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>

namespace graph {

PlotArea::PlotArea(const QImage& initial, std::function<void()> redrawAll, QWidget* parent)
    : QWidget(parent), m_image(initial), m_redrawAll(std::move(redrawAll))
{
    // The size is taken from the image in logical pixels, so a 2x image of 1200x800 device pixels
    // gives a 600x400 widget.
    setFixedSize(m_image.deviceIndependentSize().toSize());
    // The image copy covers every exposed pixel, so Qt need not clear the background before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The graph window follows the pointer with its cursor.
    setMouseTracking(true);
    // The announcer pulls the text through description() only when it fires, so a describer can be
    // set after construction.
    m_announcer =
        new Announcer(this, QAccessible::DescriptionChanged, [this] { return description(); });
    connect(m_announcer, &Announcer::announced, this, &PlotArea::announced);
}

QImage::Format PlotArea::screenFormat() const
{
    // The plotter draws in either 32-bit format; any other backing store
    // (before the window is shown, or on a 16-bit screen) gets the usual one.
    if (QBackingStore* store = backingStore()) {
        // Only an image-backed store tells its pixel format; other paint devices fall through to
        // the default.
        QPaintDevice* device = store->paintDevice();
        if (device && device->devType() == QInternal::Image) {
            const QImage::Format format = static_cast<const QImage*>(device)->format();
            if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied)
                return format;
        }
    }
    return QImage::Format_RGB32;
}

bool PlotArea::imageFitsScreen() const
{
    // Both must match: a window moved to a 2x screen, or a store that changed between the two
    // 32-bit formats, makes this false.
    return m_image.devicePixelRatio() == screenRatio() && m_image.format() == screenFormat();
}

void PlotArea::paintEvent(QPaintEvent* event)
{
    // The redraw callback refills image() at the new ratio and format before it is copied, so a
    // stale image is never shown scaled.
    if (!imageFitsScreen() && m_redrawAll)
        m_redrawAll();
    const QRect area = event->rect();
    const qreal ratio = m_image.devicePixelRatio();
    // The exposed logical rectangle is scaled into device pixels; area (10,20,100x50) at ratio 2
    // reads source (20,40,200x100).
    const QRectF source(area.x() * ratio, area.y() * ratio, area.width() * ratio,
                        area.height() * ratio);
    QPainter painter(this);
    painter.drawImage(QRectF(area), m_image, source);
    // While marks are hidden (printing grabs) the image alone is shown.
    if (!m_marksShown)
        return;
    if (m_overlay) {
        // Saving and restoring the painter keeps the overlay's pen, brush or transform from
        // reaching the focus ring.
        painter.save();
        m_overlay(painter);
        painter.restore();
    }
    // The ring is drawn last so the overlay never covers it.
    if (hasFocus())
        focusring::drawRect(painter, rect());
}

} // namespace graph

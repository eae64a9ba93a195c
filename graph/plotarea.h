#pragma once

#include "announcer.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QPainter;

namespace graph {

// The plot area Picture1: shows the retained image that the plot routine
// draws into. Painting only copies the image; it never draws traces. The
// image is kept at the widget's device pixel ratio and in the format of the
// window's backing store, so that the copy is a plain one. Over the image it
// shows what the graph window draws for the eye alone (the cursor, its
// read-out, a chosen stretch), never into the image. It takes the focus by
// Tab or a click (the graph window moves its cursor and pages it by keys)
// and then shows a ring along its edge.
class PlotArea : public QWidget
{
    Q_OBJECT
public:
    // redrawAll draws the whole plot into image() anew; it is called while
    // painting when the image no longer fits the screen (another device pixel
    // ratio or backing store format).
    PlotArea(const QImage& initial, std::function<void()> redrawAll, QWidget* parent = nullptr);

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }

    // The ratio and format the image should have on the screen the widget is on.
    qreal screenRatio() const { return devicePixelRatioF(); }
    QImage::Format screenFormat() const;
    bool imageFitsScreen() const;

    // What the plot shows, told for assistive technology; describe is called
    // only when assistive technology asks.
    void setDescriber(std::function<QString()> describe) { m_describe = std::move(describe); }
    QString description() const { return m_describe ? m_describe() : QString(); }

    // Called after a change of the description that assistive technology
    // should hear (the cursor moved): announces it now or, within a second of
    // the last announcement, once that second is over; only while assistive
    // technology listens.
    static constexpr int announceIntervalMs = Announcer::intervalMs;
    void descriptionChanged() { m_announcer->changed(); }
    // Tells whether assistive technology listens; by default QAccessible::isActive.
    void setListening(std::function<bool()> listening)
    {
        m_announcer->setListening(std::move(listening));
    }

    // Draws over the image in logical pixels, each time the area is painted.
    void setOverlay(std::function<void(QPainter&)> overlay) { m_overlay = std::move(overlay); }
    // While false, the area shows its image alone: no overlay and no focus
    // ring (the window is grabbed for printing).
    void setMarksShown(bool shown) { m_marksShown = shown; }

signals:
    // The description was just announced to assistive technology.
    void announced(const QString& description);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    std::function<void()> m_redrawAll;
    std::function<QString()> m_describe;
    std::function<void(QPainter&)> m_overlay;
    bool m_marksShown = true;
    Announcer* m_announcer = nullptr;
};

} // namespace graph

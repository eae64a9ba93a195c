#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace graph {

// The plot area Picture1: shows the retained image that the plot routine
// draws into. Painting only copies the image; it never draws traces. The
// image is kept at the widget's device pixel ratio and in the format of the
// window's backing store, so that the copy is a plain one. It takes the
// focus by Tab (the graph window pages it by keys) and then shows a ring
// along its edge over the image.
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    std::function<void()> m_redrawAll;
    std::function<QString()> m_describe;
};

} // namespace graph

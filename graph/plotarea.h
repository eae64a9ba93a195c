#pragma once

#include <QImage>
#include <QWidget>

namespace graph {

// The plot area Picture1: shows the retained image that the plot routine
// draws into. Painting only copies the image; it never draws traces.
class PlotArea : public QWidget
{
    Q_OBJECT
public:
    explicit PlotArea(const QImage& initial, QWidget* parent = nullptr);

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

} // namespace graph

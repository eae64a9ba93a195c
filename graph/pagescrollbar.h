#pragma once

#include <QScrollBar>

namespace graph {

// The graph's horizontal scroll bar HScroll1: a scroll bar that, while it has
// the keyboard focus, shows it with the ring the program's picture controls
// use, since the desktop's style may draw no focus mark on a scroll bar.
class PageScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit PageScrollBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace graph

#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMap>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Records the paint events that reach the widgets it watches, by object name.
class PaintRecorder : public QObject
{
public:
    // Watches every descendant of top of type T (QWidget: all of them).
    template <typename T = QWidget> void watchAll(QWidget* top)
    {
        for (T* widget : top->findChildren<T*>())
            widget->installEventFilter(this);
    }
    void clear() { m_regions.clear(); }
    // The names of the widgets painted since the last clear, sorted.
    QStringList painted() const { return m_regions.keys(); }
    QRegion region(const QString& name) const { return m_regions.value(name); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_regions[watched->objectName()] += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QMap<QString, QRegion> m_regions;
};

// Lets the shown windows repaint what their widgets marked as changed.
inline void repaintChanged()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Waits, up to 5 s, until the watched widgets no longer repaint on their own
// (a window system that exposes a window again late on a busy machine), then
// forgets what was painted. Text cursors should not blink meanwhile.
inline void waitUntilPaintsStop(PaintRecorder& recorder)
{
    QDeadlineTimer deadline(5000);
    do {
        recorder.clear();
        QTest::qWait(100);
        repaintChanged();
    } while (!recorder.painted().isEmpty() && !deadline.hasExpired());
    recorder.clear();
}

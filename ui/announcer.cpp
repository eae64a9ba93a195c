/*
 * Rate-limits accessibility announcements: changed() announces at once unless the last one was
 * under intervalMs ago, in which case it arms a single-shot timer for the rest of that interval.
 * Changes while the timer runs are dropped, since announce() reads the text afresh when it fires.
 */
#include "announcer.h"

#include <QTimer>
#include <QWidget>

Announcer::Announcer(QWidget* widget, QAccessible::Event event, std::function<QString()> text,
                     std::function<bool()> listening)
    : QObject(widget), m_widget(widget), m_event(event), m_text(std::move(text)),
      m_listening(std::move(listening))
{
    if (!m_listening)
        m_listening = &QAccessible::isActive;
    m_pending = new QTimer(this);
    m_pending->setSingleShot(true);
    // A coarse timer may fire up to 5 % early, inside the second.
    m_pending->setTimerType(Qt::PreciseTimer);
    connect(m_pending, &QTimer::timeout, this, &Announcer::announce);
}

void Announcer::changed()
{
    if (!m_listening() || m_pending->isActive())
        return;
    if (m_sinceAnnounced.isValid() && m_sinceAnnounced.elapsed() < intervalMs) {
        // For example, 300 ms after an announcement the timer is set to 700 ms.
        m_pending->start(int(intervalMs - m_sinceAnnounced.elapsed()));
        return;
    }
    announce();
}

void Announcer::announce()
{
    if (!m_listening())
        return;
    const QString now = m_text();
    if (now == m_announced)
        return;
    m_announced = now;
    m_sinceAnnounced.start();
    QAccessibleEvent event(m_widget, m_event);
    QAccessible::updateAccessibility(&event);
    emit announced(now);
}

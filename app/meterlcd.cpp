#include "meterlcd.h"

#include <QAccessible>
#include <QTimer>

MeterLcd::MeterLcd(std::function<QString()> reading, QWidget* parent,
                   std::function<bool()> listening)
    : QWidget(parent), m_reading(std::move(reading)), m_listening(std::move(listening))
{
    if (!m_listening)
        m_listening = &QAccessible::isActive;
    m_pending = new QTimer(this);
    m_pending->setSingleShot(true);
    // A coarse timer may fire up to 5 % early, inside the second.
    m_pending->setTimerType(Qt::PreciseTimer);
    connect(m_pending, &QTimer::timeout, this, &MeterLcd::announce);
}

void MeterLcd::readingChanged()
{
    if (!m_listening() || m_pending->isActive())
        return;
    if (m_sinceAnnounced.isValid() && m_sinceAnnounced.elapsed() < announceIntervalMs) {
        m_pending->start(int(announceIntervalMs - m_sinceAnnounced.elapsed()));
        return;
    }
    announce();
}

void MeterLcd::announce()
{
    if (!m_listening())
        return;
    const QString now = reading();
    if (now == m_announced)
        return;
    m_announced = now;
    m_sinceAnnounced.start();
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    emit announced(now);
}

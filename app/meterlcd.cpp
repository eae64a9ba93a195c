#include "meterlcd.h"

#include <QAccessible>
#include <QTimer>

MeterLcd::MeterLcd(std::function<QString()> reading, QWidget* parent)
    : QWidget(parent), m_reading(std::move(reading))
{
    m_pending = new QTimer(this);
    m_pending->setSingleShot(true);
    connect(m_pending, &QTimer::timeout, this, &MeterLcd::announce);
}

void MeterLcd::readingChanged()
{
    if (!QAccessible::isActive() || m_pending->isActive())
        return;
    if (m_sinceAnnounced.isValid() && m_sinceAnnounced.elapsed() < announceIntervalMs) {
        m_pending->start(int(announceIntervalMs - m_sinceAnnounced.elapsed()));
        return;
    }
    announce();
}

void MeterLcd::announce()
{
    if (!QAccessible::isActive())
        return;
    const QString now = reading();
    if (now == m_announced)
        return;
    m_announced = now;
    m_sinceAnnounced.start();
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

/*
 * Builds the LCD around an Announcer that reports name changes of the reading, passing each
 * announcement on as announced.
 */
#include "meterlcd.h"

MeterLcd::MeterLcd(std::function<QString()> reading, QWidget* parent,
                   std::function<bool()> listening)
    : QWidget(parent), m_reading(std::move(reading))
{
    m_announcer = new Announcer(
        this, QAccessible::NameChanged, [this] { return m_reading(); }, std::move(listening));
    connect(m_announcer, &Announcer::announced, this, &MeterLcd::announced);
}

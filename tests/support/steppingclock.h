#pragma once

#include "clock.h"

#include <QTime>

// A clock that moves one second on at every date read: the store reads the
// date and then the time once per sample, so sample k of a run gets 10:00:00
// plus k seconds after the reads the clock was started after. Two runs fed
// the same frames on such clocks store the same texts.
class SteppingClock : public model::Clock
{
public:
    // A moment's texts are this clock's current ones.
    QString dateTextAt(qint64) override { return dateText(); }
    QString timeTextAt(qint64) override { return timeText(); }
    explicit SteppingClock(int secondsBefore = 0) : m_seconds(secondsBefore) {}

    QString dateText() override
    {
        ++m_seconds;
        return QStringLiteral("12/24/2010");
    }
    QString timeText() override
    {
        return QTime(10, 0).addSecs(m_seconds).toString(QStringLiteral("hh:mm:ss"));
    }

private:
    int m_seconds;
};

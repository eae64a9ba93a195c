#pragma once

#include "clock.h"

// A clock whose texts the test sets; every read counts.
class TestClock : public model::Clock
{
public:
    // A moment's texts are this clock's current ones.
    QString dateTextAt(qint64) override { return dateText(); }
    QString timeTextAt(qint64) override { return timeText(); }
    QString date = QStringLiteral("12/24/2010");
    QString time = QStringLiteral("10:30:15 AM");
    int reads = 0;

    QString dateText() override
    {
        ++reads;
        return date;
    }
    QString timeText() override
    {
        ++reads;
        return time;
    }
};

#pragma once

#include "clock.h"

// A clock whose texts the test sets; every read counts.
class TestClock : public model::Clock
{
public:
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

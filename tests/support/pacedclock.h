#pragma once

#include "clock.h"

#include <QString>

// The clock as the program meets it while the meter streams: the date stays,
// and the time text moves on by a second every `readsPerSecond` time reads
// (one read per sample: 2 at the meter's own pace). The text of a second is
// made once, as the system clock caches it.
class PacedClock : public model::Clock
{
public:
    // A moment's texts are this clock's current ones.
    QString dateTextAt(qint64) override { return dateText(); }
    QString timeTextAt(qint64) override { return timeText(); }
    explicit PacedClock(int readsPerSecond) : m_readsPerSecond(readsPerSecond) {}

    QString dateText() override { return QStringLiteral("12/24/2010"); }
    QString timeText() override
    {
        const int second = m_reads++ / m_readsPerSecond;
        if (second != m_second) {
            m_second = second;
            m_time = QStringLiteral("%1:%2:%3 AM")
                         .arg(10 + second / 3600)
                         .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                         .arg(second % 60, 2, 10, QLatin1Char('0'));
        }
        return m_time;
    }

private:
    const int m_readsPerSecond;
    int m_reads = 0;
    int m_second = -1;
    QString m_time;
};

#pragma once

#include <QtGlobal>

namespace output {

// When the lines written to the recovery file are forced to the disk: at most
// once per interval, and never later than one interval after a line was
// written, so that a power cut loses at most the last interval. Fed monotonic
// times in ms by its caller; it only answers.
class SyncSchedule
{
public:
    static constexpr qint64 interval = 2000; // ms

    // Lines were written at now. True when they are to be forced out at once;
    // otherwise they are pending until dueAt().
    bool written(qint64 now);

    // Whether written lines wait to be forced out.
    bool pending() const { return m_pending; }

    // The earliest time the pending lines may be forced out; meaningful while pending().
    qint64 dueAt() const { return m_synced ? m_lastSync + interval : m_writtenAt; }

    // Whether pending lines are due at now.
    bool isDue(qint64 now) const { return m_pending && now >= dueAt(); }

    // Everything written was forced out at now.
    void synced(qint64 now);

private:
    bool m_pending = false;
    bool m_synced = false;
    qint64 m_lastSync = 0;
    qint64 m_writtenAt = 0;
};

} // namespace output

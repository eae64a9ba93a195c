/*
 * Records writes and syncs; the first unsynced write's time stays until synced clears pending.
 */
#include "syncschedule.h"

namespace output {

bool SyncSchedule::written(qint64 now)
{
    if (!m_pending)
        m_writtenAt = now;
    m_pending = true;
    return isDue(now);
}

void SyncSchedule::synced(qint64 now)
{
    m_pending = false;
    m_synced = true;
    m_lastSync = now;
}

} // namespace output

/*
 * Passes each valid frame to the display model, the store, the status model and the keeper in a
 * fixed order, emitting a signal after each step. Whoever reacts to a signal therefore sees state
 * that already includes that step. A full store stops takeFrame before the display changes.
 */
#include "recording.h"

#include "samplekeeper.h"
#include "samplestore.h"

namespace model {

Recording::Recording(SampleStore& store, QChar decimalSeparator, QObject* parent)
    : QObject(parent), m_store(store), m_display(decimalSeparator), m_status(decimalSeparator)
{
}

void Recording::takeFrame(const meterlink::MeterReading& reading, qint64 arrivedAtMs)
{
    Q_ASSERT(reading.valid);
    // Checked before showing, so a frame that cannot be stored is not shown either.
    if (m_store.isFull())
        return;
    m_display.showFrame(reading);
    emit frameShown(reading);
    m_store.appendSample(reading.channels, arrivedAtMs);
    m_status.showExtremes(m_store);
    if (m_keeper)
        m_keeper->sampleAppended();
    emit sampleAppended(m_store.count());
    // Checked again after the append, so storeFull is emitted once, on the frame that fills the
    // store; later frames return at the first check.
    if (m_store.isFull())
        emit storeFull(m_store.count());
}

void Recording::showOffline()
{
    m_display.showOffline();
    emit offlineShown();
}

void Recording::countUnprovenFrames(int total)
{
    // A count that does not grow is ignored, so framesUnproven fires only on increases.
    if (total <= m_unprovenFrames)
        return;
    m_unprovenFrames = total;
    emit framesUnproven(total);
}

void Recording::takeStoredSamples()
{
    m_status.showExtremes(m_store);
    if (m_store.isFull())
        emit storeFull(m_store.count());
}

} // namespace model

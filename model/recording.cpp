#include "recording.h"

#include "linklog.h"
#include "samplekeeper.h"
#include "samplestore.h"

namespace model {

Recording::Recording(SampleStore& store, QChar decimalSeparator, QObject* parent)
    : QObject(parent), m_store(store), m_display(decimalSeparator), m_status(decimalSeparator)
{
}

void Recording::takeFrame(const meterlink::MeterFrame& frame, qint64 arrivedAtMs)
{
    if (m_store.isFull())
        return;
    if (!fitsDataModel(frame)) {
        qCDebug(lcLink) << "dropped a frame that does not fit the data model: velocity"
                        << frame.velocityValue << "temperature" << frame.temperatureValue << "flow"
                        << frame.flowValue << "area" << frame.areaValue;
        return;
    }
    m_display.showFrame(frame);
    emit frameShown(frame);
    m_store.appendSample(frame, arrivedAtMs);
    m_status.showExtremes(m_store);
    if (m_keeper)
        m_keeper->sampleAppended();
    emit sampleAppended(m_store.count());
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

#include "recording.h"

#include "samplestore.h"

namespace model {

Recording::Recording(SampleStore& store, QObject* parent) : QObject(parent), m_store(store) {}

void Recording::takeFrame(const meterlink::MeterFrame& frame)
{
    if (m_store.isFull() || !fitsDataModel(frame))
        return;
    emit frameShown(frame);
    m_store.appendSample(frame);
    emit sampleAppended(m_store.count());
    if (m_store.isFull())
        emit storeFull(m_store.count());
}

} // namespace model

#pragma once

#include "meterframe.h"

#include <QObject>

namespace model {

class SampleStore;

// Records the frames the link receives: each frame that fits the data model
// is shown, stored as a sample, and its effects announced in this order: the
// display shows the frame (frameShown), the store appends the sample, then the
// extremes and the graph follow (sampleAppended). The store's only writer
// while the program runs.
class Recording : public QObject
{
    Q_OBJECT
public:
    explicit Recording(SampleStore& store, QObject* parent = nullptr);

    const SampleStore& store() const { return m_store; }

    // One frame from the link. Dropped when it does not fit the data model,
    // and ignored once the store is full.
    void takeFrame(const meterlink::MeterFrame& frame);

signals:
    // The frame about to be stored; the store does not hold it yet.
    void frameShown(const meterlink::MeterFrame& frame);
    // The store holds `count` samples, the newest just appended.
    void sampleAppended(int count);
    // The store has just reached its capacity; nothing more is recorded.
    void storeFull(int count);

private:
    SampleStore& m_store;
};

} // namespace model

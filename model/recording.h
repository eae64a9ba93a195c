#pragma once

#include "displaymodel.h"
#include "meterreading.h"
#include "statusmodel.h"

#include <QChar>
#include <QObject>

namespace model {

class SampleKeeper;
class SampleStore;

// Records the frames the link receives. Each frame is shown, stored as a
// sample, and its effects announced in this order: the display model shows
// the frame (frameShown), the store appends the sample, the status model
// takes the new extremes, the keeper keeps the sample, then the panels follow
// (sampleAppended: the status strip, then the graph). The store's only writer
// while the program records; it keeps the display and status models current
// for the panels that show them.
class Recording : public QObject
{
    Q_OBJECT
public:
    // decimalSeparator: the user's, for the numbers of the display and the
    // status strip.
    explicit Recording(SampleStore& store, QChar decimalSeparator = QLatin1Char('.'),
                       QObject* parent = nullptr);

    const SampleStore& store() const { return m_store; }

    // Told of each sample before the panels are (the recovery file); none:
    // nullptr. Not owned.
    void setKeeper(SampleKeeper* keeper) { m_keeper = keeper; }
    const DisplayModel& display() const { return m_display; }
    const StatusModel& status() const { return m_status; }

    // One frame from the link; arrivedAtMs is the PC's clock when it came in
    // (ms since 1970 UTC), which becomes the sample's date and time; -1: now.
    // The link hands over valid frames alone. Ignored once the store is full.
    void takeFrame(const meterlink::MeterReading& reading, qint64 arrivedAtMs = -1);

    // No frame came for a while: the display shows "OFF" "LINE".
    void showOffline();

    // The store was filled before recording began (a recording given back at
    // start): the status model takes its extremes, and a full store says so.
    void takeStoredSamples();

    // The link could not prove `total` frames whole since the start, and
    // none of them was taken: the recording has a gap at each. Called in
    // order with the frames, each time the count grows.
    void countUnprovenFrames(int total);
    int unprovenFrames() const { return m_unprovenFrames; }

signals:
    // The display model shows the frame; the store does not hold it yet.
    void frameShown(const meterlink::MeterReading& reading);
    // The display model shows the meter off line.
    void offlineShown();
    // The store holds `count` samples, the newest just appended; the status
    // model shows the extremes with it.
    void sampleAppended(int count);
    // The store has reached its capacity; nothing more is recorded.
    void storeFull(int count);
    // More frames could not be proven whole: `total` since the start.
    void framesUnproven(int total);

private:
    SampleStore& m_store;
    SampleKeeper* m_keeper = nullptr;
    DisplayModel m_display;
    StatusModel m_status;
    int m_unprovenFrames = 0;
};

} // namespace model

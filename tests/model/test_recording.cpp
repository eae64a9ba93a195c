/*
 * Drives a Recording over a SampleStore run by a TestClock. It checks the order in which the
 * display, the store, a SampleKeeper and the Recording's signals see a frame. It checks that
 * storeFull is given once at capacity, that going offline touches only the display, and that
 * samples already stored are taken up as if recorded. Handlers and the keeper append to one shared
 * list, so a single comparison checks both what happened and in which order.
 */
#include "framebuilder.h"
#include "recording.h"
#include "samplekeeper.h"
#include "samplestore.h"
#include "testclock.h"

#include <QtTest>

using meterlink::MeterReading;
using model::Recording;
using model::SampleStore;

class TestRecording : public QObject
{
    Q_OBJECT
private slots:
    void frameIsShownThenStoredThenKeptThenAnnounced();
    void fullStoreIsToldOnceAndRecordsNoMore();
    void offlineIsShownOnTheDisplayOnly();
    void samplesStoredBeforeAreShownAsIfRecorded();
};

namespace {

// Notes each sample it is told of, with what the store holds then.
class NotingKeeper : public model::SampleKeeper
{
public:
    // Holds references only, so the store and the list must outlive the keeper.
    NotingKeeper(const SampleStore& store, QStringList& effects)
        : m_store(store), m_effects(effects)
    {
    }
    // Reading the store's count at the moment of the call shows whether the sample was already
    // stored when the keeper was told.
    void sampleAppended() override { m_effects << QStringLiteral("kept %1").arg(m_store.count()); }

private:
    const SampleStore& m_store;
    QStringList& m_effects;
};

} // namespace

void TestRecording::frameIsShownThenStoredThenKeptThenAnnounced()
{
    // The display shows the frame, then the store holds it, then the keeper
    // keeps it, and only then the extremes and the graph follow: the order
    // every panel and the recovery file rely on, whenever the keeper was set.
    TestClock clock;
    SampleStore store(clock);
    store.initialiseStore();
    Recording recording(store);
    QStringList effects;
    // Reading the count at emission proves the display is told before the store appends: after the
    // first frame it is still 0.
    connect(&recording, &Recording::frameShown, this, [&](const MeterReading& reading) {
        effects << QStringLiteral("shown %1 with %2 stored")
                       .arg(reading.channels.velocity)
                       .arg(store.count());
    });
    // Reading the status maximum inside the handler proves the extremes were already updated when
    // sampleAppended was emitted.
    connect(&recording, &Recording::sampleAppended, this, [&](int count) {
        effects << QStringLiteral("appended %1, store %2, status max %3")
                       .arg(count)
                       .arg(store.count())
                       .arg(
                           recording.status().field(model::StatusColumn::maximum, model::velocity));
    });
    NotingKeeper keeper(store, effects);
    recording.setKeeper(&keeper);
    recording.takeFrame(
        FrameBuilder().channels(2.5f, 20, 1, 0.5f).floatAt(2, 2.5f).byteAt(26, 0x81).reading());
    QCOMPARE(recording.display().caption(model::DisplayLabel::FIRSTLABEL), QStringLiteral("2.5"));
    recording.takeFrame(FrameBuilder().channels(3.5f, 20, 1, 0.5f).reading());
    // For each frame: shown with the previous count, then kept with the new count, then appended
    // with store and status agreeing. The second frame raises the maximum from 2.5 to 3.5.
    QCOMPARE(effects, (QStringList{"shown 2.5 with 0 stored", "kept 1",
                                   "appended 1, store 1, status max 2.5", "shown 3.5 with 1 stored",
                                   "kept 2", "appended 2, store 2, status max 3.5"}));
}

void TestRecording::fullStoreIsToldOnceAndRecordsNoMore()
{
    TestClock clock;
    SampleStore store(clock);
    store.initialiseStore();
    const MeterReading frame = FrameBuilder().channels(1, 2, 3, 4).reading();
    // Starting at 1 leaves the store holding capacity - 1 samples, so the one frame taken below
    // fills it.
    for (int k = 1; k < SampleStore::capacity; ++k)
        store.appendSample(frame.channels);
    Recording recording(store);
    QSignalSpy appended(&recording, &Recording::sampleAppended);
    QSignalSpy full(&recording, &Recording::storeFull);
    recording.takeFrame(frame);
    QCOMPARE(appended.count(), 1);
    QCOMPARE(full.count(), 1);
    QCOMPARE(full.first().first().toInt(), SampleStore::capacity);
    // A frame taken once the store is full is neither stored nor announced, and storeFull is not
    // repeated.
    recording.takeFrame(frame);
    QCOMPARE(appended.count(), 1);
    QCOMPARE(full.count(), 1);
    QCOMPARE(store.count(), SampleStore::capacity);
}

void TestRecording::offlineIsShownOnTheDisplayOnly()
{
    TestClock clock;
    SampleStore store(clock);
    store.initialiseStore();
    Recording recording(store);
    recording.takeFrame(FrameBuilder().channels(2.5f, 20, 1, 0.5f).byteAt(26, 0x81).reading());
    // Made after the first frame, so the spy counts only the notice from showOffline.
    QSignalSpy offline(&recording, &Recording::offlineShown);
    recording.showOffline();
    QCOMPARE(offline.count(), 1);
    QCOMPARE(recording.display().caption(model::DisplayLabel::FIRSTLABEL), QStringLiteral("OFF"));
    QCOMPARE(recording.display().caption(model::DisplayLabel::SECONDLABEL), QStringLiteral("LINE"));
    QCOMPARE(store.count(), 1);
}

void TestRecording::samplesStoredBeforeAreShownAsIfRecorded()
{
    // A recording given back at start fills the store before the recording
    // takes over: the extremes show it, and a full store stops recording.
    TestClock clock;
    SampleStore store(clock);
    store.initialiseStore();
    const meterlink::ChannelValues values =
        FrameBuilder().channels(7.25f, 2, 3, 4).reading().channels;
    for (int k = 0; k < SampleStore::capacity; ++k)
        store.appendSample(values);
    // The second argument is the separator the status uses in numbers, hence 7,25 below.
    Recording recording(store, QLatin1Char(','));
    QSignalSpy full(&recording, &Recording::storeFull);
    recording.takeStoredSamples();
    QCOMPARE(recording.status().field(model::StatusColumn::maximum, model::velocity),
             QStringLiteral("7,25"));
    QCOMPARE(full.count(), 1);
}

QTEST_GUILESS_MAIN(TestRecording)
#include "test_recording.moc"

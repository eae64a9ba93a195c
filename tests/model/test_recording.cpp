#include "framebuilder.h"
#include "recording.h"
#include "samplekeeper.h"
#include "samplestore.h"
#include "testclock.h"

#include <QtTest>

#include <limits>

using meterlink::MeterFrame;
using model::Recording;
using model::SampleStore;

class TestRecording : public QObject
{
    Q_OBJECT
private slots:
    void frameIsShownThenStoredThenKeptThenAnnounced();
    void frameOutsideTheDataModelLeavesNoTrace_data();
    void frameOutsideTheDataModelLeavesNoTrace();
    void fullStoreIsToldOnceAndRecordsNoMore();
    void offlineIsShownOnTheDisplayOnly();
    void samplesStoredBeforeAreShownAsIfRecorded();
};

namespace {

// Notes each sample it is told of, with what the store holds then.
class NotingKeeper : public model::SampleKeeper
{
public:
    NotingKeeper(const SampleStore& store, QStringList& effects)
        : m_store(store), m_effects(effects)
    {
    }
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
    connect(&recording, &Recording::frameShown, this, [&](const MeterFrame& frame) {
        effects << QStringLiteral("shown %1 with %2 stored")
                       .arg(frame.velocityValue)
                       .arg(store.count());
    });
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
        FrameBuilder().channels(2.5f, 20, 1, 0.5f).floatAt(2, 2.5f).byteAt(26, 0x81).frame());
    QCOMPARE(recording.display().caption(model::DisplayLabel::FIRSTLABEL), QStringLiteral("2.5"));
    recording.takeFrame(FrameBuilder().channels(3.5f, 20, 1, 0.5f).frame());
    QCOMPARE(effects, (QStringList{"shown 2.5 with 0 stored", "kept 1",
                                   "appended 1, store 1, status max 2.5", "shown 3.5 with 1 stored",
                                   "kept 2", "appended 2, store 2, status max 3.5"}));
}

void TestRecording::frameOutsideTheDataModelLeavesNoTrace_data()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("velocity NaN") << FrameBuilder().channels(nan, 20, 1, 0.5f).bytes();
    QTest::newRow("flow infinite") << FrameBuilder().channels(1, 20, infinity, 0.5f).bytes();
    QTest::newRow("area beyond a 32-bit hundredfold")
        << FrameBuilder().channels(1, 20, 1, 3.0e7f).bytes();
    QTest::newRow("upper reading infinite after its divisor")
        << FrameBuilder().channels(1, 20, 1, 0.5f).floatAt(2, infinity).bytes();
}

void TestRecording::frameOutsideTheDataModelLeavesNoTrace()
{
    QFETCH(QByteArray, frame);
    TestClock clock;
    SampleStore store(clock);
    store.initialiseStore();
    Recording recording(store);
    QSignalSpy shown(&recording, &Recording::frameShown);
    QSignalSpy appended(&recording, &Recording::sampleAppended);
    recording.takeFrame(meterlink::decodeMeterFrame(frame));
    QCOMPARE(shown.count(), 0);
    QCOMPARE(appended.count(), 0);
    QCOMPARE(store.count(), 0);
    QCOMPARE(clock.reads, 0);
}

void TestRecording::fullStoreIsToldOnceAndRecordsNoMore()
{
    TestClock clock;
    SampleStore store(clock);
    store.initialiseStore();
    const MeterFrame frame = FrameBuilder().channels(1, 2, 3, 4).frame();
    for (int k = 1; k < SampleStore::capacity; ++k)
        store.appendSample(frame);
    Recording recording(store);
    QSignalSpy appended(&recording, &Recording::sampleAppended);
    QSignalSpy full(&recording, &Recording::storeFull);
    recording.takeFrame(frame);
    QCOMPARE(appended.count(), 1);
    QCOMPARE(full.count(), 1);
    QCOMPARE(full.first().first().toInt(), SampleStore::capacity);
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
    recording.takeFrame(FrameBuilder().channels(2.5f, 20, 1, 0.5f).byteAt(26, 0x81).frame());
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
    const MeterFrame frame = FrameBuilder().channels(7.25f, 2, 3, 4).frame();
    for (int k = 0; k < SampleStore::capacity; ++k)
        store.appendSample(frame);
    Recording recording(store, QLatin1Char(','));
    QSignalSpy full(&recording, &Recording::storeFull);
    recording.takeStoredSamples();
    QCOMPARE(recording.status().field(model::StatusColumn::maximum, model::velocity),
             QStringLiteral("7,25"));
    QCOMPARE(full.count(), 1);
}

QTEST_GUILESS_MAIN(TestRecording)
#include "test_recording.moc"

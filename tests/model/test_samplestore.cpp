/*
 * Checks SampleStore directly. It covers how each channel's value is cut before storing, how each
 * channel's maximum and minimum move, and that records keep their numbers and their date and time
 * texts across thousands of appends. It also checks that the store fills to capacity, empties on
 * initialisation, and that restoring a record gives the same record and extremes as appending it.
 * Every store is initialised before use, and records are numbered from 1.
 */
#include "framebuilder.h"
#include "samplestore.h"
#include "testclock.h"

#include <QtTest>

using namespace model;

class TestSampleStore : public QObject
{
    Q_OBJECT
private slots:
    void storedValuesAreCutExactly_data();
    void storedValuesAreCutExactly();
    void firstRecordSetsExtremes();
    void maximumVelocityIgnoresSamplesAbove25();
    void extremesOnlyMoveOutward();
    void recordsKeepTheirTextsAndNumbers();
    void fillsToCapacity();
    void restoredRecordsEqualAppendedOnes();
};

// Each row states the cut for one channel: velocity and flow are truncated to three decimals,
// temperature to one with negatives stored as 0, and area is rounded to two decimals with ties to
// even. A float may lie just under its decimal text: 0.29f is slightly below 0.29, so truncation
// gives 0.289.
void TestSampleStore::storedValuesAreCutExactly_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<float>("sent");
    QTest::addColumn<double>("stored");
    QTest::newRow("velocity float nearest 0.29 truncates") << int(velocity) << 0.29f << 0.289;
    QTest::newRow("velocity 25.0009 truncates to 25") << int(velocity) << 25.0009f << 25.0;
    QTest::newRow("negative velocity kept") << int(velocity) << -1.2345f << -1.234;
    QTest::newRow("temperature 21.56 truncates") << int(temperature) << 21.56f << 21.5;
    QTest::newRow("negative temperature becomes 0") << int(temperature) << -3.7f << 0.0;
    QTest::newRow("flow 9.87 truncates") << int(flow) << 9.87f << 9.869;
    QTest::newRow("negative flow kept") << int(flow) << -0.5f << -0.5;
    QTest::newRow("area tie 0.125 to even") << int(area) << 0.125f << 0.12;
    QTest::newRow("area tie 0.375 to even") << int(area) << 0.375f << 0.38;
    QTest::newRow("area tie 0.625 to even") << int(area) << 0.625f << 0.62;
    QTest::newRow("area float nearest 2.345 rounds up") << int(area) << 2.345f << 2.35;
    QTest::newRow("negative area rounds") << int(area) << -1.006f << -1.01;
}

void TestSampleStore::storedValuesAreCutExactly()
{
    QFETCH(int, channel);
    QFETCH(float, sent);
    QFETCH(double, stored);
    // Fixed values for the other channels; only the channel under test is replaced.
    float values[channelCount] = {1.0f, 20.0f, 2.0f, 0.5f};
    values[channel] = sent;
    TestClock clock;
    SampleStore store(clock);
    store.initialiseStore();
    store.appendSample(
        FrameBuilder().channels(values[0], values[1], values[2], values[3]).reading().channels);
    QCOMPARE(store.value(1, Channel(channel)), stored);
    // A lone velocity above 25 leaves the maximum at 0. 25.0009 is stored as 25.0, so it does
    // count.
    QCOMPARE(store.maxValue(Channel(channel)), channel == velocity && stored > 25 ? 0.0 : stored);
    QCOMPARE(store.minValue(Channel(channel)), stored);
}

void TestSampleStore::firstRecordSetsExtremes()
{
    TestClock clock;
    SampleStore store(clock);
    store.initialiseStore();
    // With velocity 30 the maximum stays 0 while the minimum takes 30; the other channels take
    // their stored value as both extremes.
    store.appendSample(FrameBuilder().channels(30.0f, 21.5f, 4.5f, 0.12f).reading().channels);
    QCOMPARE(store.count(), 1);
    QCOMPARE(store.number(1), 1);
    QCOMPARE(store.maxValue(velocity), 0.0);
    QCOMPARE(store.minValue(velocity), 30.0);
    for (Channel c : {temperature, flow, area}) {
        QCOMPARE(store.maxValue(c), store.value(1, c));
        QCOMPARE(store.minValue(c), store.value(1, c));
    }
}

void TestSampleStore::maximumVelocityIgnoresSamplesAbove25()
{
    TestClock clock;
    SampleStore store(clock);
    store.initialiseStore();
    const QList<float> velocities{30.0f, 10.0f, 20.0f, 25.0f, 25.5f};
    // Traced: 30 sets only the minimum; 10 sets both extremes; 20 raises the maximum; exactly 25
    // still counts; 25.5 is left out of the maximum, which stays 25.
    const QList<double> maxima{0, 10, 20, 25, 25};
    const QList<double> minima{30, 10, 10, 10, 10};
    for (int i = 0; i < velocities.size(); ++i) {
        store.appendSample(
            FrameBuilder().channels(velocities[i], 20.0f, 1.0f, 1.0f).reading().channels);
        QCOMPARE(store.maxValue(velocity), maxima[i]);
        QCOMPARE(store.minValue(velocity), minima[i]);
    }
}

void TestSampleStore::extremesOnlyMoveOutward()
{
    TestClock clock;
    SampleStore store(clock);
    store.initialiseStore();
    store.appendSample(FrameBuilder().channels(5, 20, 3, 1).reading().channels);
    store.appendSample(FrameBuilder().channels(4, 25, 2, 1.5f).reading().channels);
    // Temperature -2 is stored as 0 and becomes the minimum; each extreme comes from a different
    // sample.
    store.appendSample(FrameBuilder().channels(6, -2, 4, 0.5f).reading().channels);
    QCOMPARE(store.maxValue(temperature), 25.0);
    QCOMPARE(store.minValue(temperature), 0.0);
    QCOMPARE(store.maxValue(flow), 4.0);
    QCOMPARE(store.minValue(flow), 2.0);
    QCOMPARE(store.maxValue(area), 1.5);
    QCOMPARE(store.minValue(area), 0.5);
}

void TestSampleStore::recordsKeepTheirTextsAndNumbers()
{
    TestClock clock;
    SampleStore store(clock);
    store.initialiseStore();
    // Dates and times that repeat, change and grow, across the pool's growth.
    const int samples = 2000;
    for (int k = 1; k <= samples; ++k) {
        // The day changes at k = 700 and k = 1400, the minute every 120 samples and the second
        // every 2, so texts both repeat and change.
        clock.date = QStringLiteral("12/%1/2010").arg(24 + k / 700);
        clock.time = QStringLiteral("10:%1:%2 AM").arg(k / 120).arg((k / 2) % 60);
        // Every 500th time text grows by 60 characters, so long texts are stored among short ones.
        if (k % 500 == 0)
            clock.time += QString(60, QLatin1Char('x'));
        store.appendSample(FrameBuilder().channels(float(k), 1, 1, 1).reading().channels);
    }
    // Each append reads the clock twice, once for the date and once for the time.
    QCOMPARE(clock.reads, 2 * samples);
    for (int k = 1; k <= samples; ++k) {
        QString time = QStringLiteral("10:%1:%2 AM").arg(k / 120).arg((k / 2) % 60);
        if (k % 500 == 0)
            time += QString(60, QLatin1Char('x'));
        const SampleRecord record = store.record(k);
        QCOMPARE(record.number, k);
        QCOMPARE(record.value[velocity], double(k));
        // The texts are compared as strings, so each record's date and time must come back exactly
        // as the clock gave them.
        QCOMPARE(record.date.toString(), QStringLiteral("12/%1/2010").arg(24 + k / 700));
        QCOMPARE(record.time.toString(), time);
    }
    QCOMPARE(SampleStore::unit(velocity), QStringLiteral("m/s"));
    QCOMPARE(SampleStore::unit(temperature), QStringLiteral("C"));
    QCOMPARE(SampleStore::unit(flow), QStringLiteral("CMM"));
    QCOMPARE(SampleStore::unit(area), QStringLiteral("m2"));
}

void TestSampleStore::fillsToCapacity()
{
    TestClock clock;
    SampleStore store(clock);
    store.initialiseStore();
    const meterlink::ChannelValues values = FrameBuilder().channels(1, 2, 3, 4).reading().channels;
    for (int k = 0; k < SampleStore::capacity; ++k)
        store.appendSample(values);
    // Capacity is checked against a literal 50000, and the last record carries that number.
    QCOMPARE(store.count(), 50000);
    QVERIFY(store.isFull());
    QCOMPARE(store.number(50000), 50000);
    // Initialising again empties a full store and clears its full state.
    store.initialiseStore();
    QCOMPARE(store.count(), 0);
    QVERIFY(!store.isFull());
}

void TestSampleStore::restoredRecordsEqualAppendedOnes()
{
    // A first velocity above 25, later ones above and at 25, falling and
    // negative values, texts that repeat and change: every rule of the
    // extremes and of the text pool.
    const QList<QList<float>> frames{{30.0f, 21.56f, 9.87f, 0.125f}, {10.0f, -3.7f, 4.5f, 0.38f},
                                     {25.5f, 22.5f, -0.5f, 2.345f},  {25.0f, 20.1f, 12.345f, 0.12f},
                                     {-1.2345f, 19.9f, 3.3f, 1.0f},  {7.777f, 35.0f, 0.001f, 0.5f}};
    TestClock clock;
    SampleStore appended(clock);
    SampleStore restored(clock);
    appended.initialiseStore();
    restored.initialiseStore();
    for (int i = 0; i < frames.size(); ++i) {
        // The date changes from the fifth frame on and the time every two frames, so restored
        // texts both repeat and change.
        clock.date = i < 4 ? QStringLiteral("12/24/2010") : QStringLiteral("12/25/2010");
        clock.time = QStringLiteral("11:59:5%1 PM").arg(i / 2);
        const QList<float>& f = frames[i];
        appended.appendSample(FrameBuilder().channels(f[0], f[1], f[2], f[3]).reading().channels);
        // restoreSample takes the date and time as given; an unchanged read count proves it does
        // not read the clock.
        const int readsBefore = clock.reads;
        const SampleRecord original = appended.record(i + 1);
        restored.restoreSample(original.value, original.date.toString(), original.time.toString());
        QCOMPARE(clock.reads, readsBefore);

        QCOMPARE(restored.count(), i + 1);
        const SampleRecord copy = restored.record(i + 1);
        QCOMPARE(copy.number, i + 1);
        QCOMPARE(copy.date, original.date);
        QCOMPARE(copy.time, original.time);
        for (Channel c : allChannels) {
            QCOMPARE(copy.value[c], original.value[c]);
            // After each step the two stores must agree on the extremes, including the velocity
            // maximum's rule for values above 25.
            QCOMPARE(restored.maxValue(c), appended.maxValue(c));
            QCOMPARE(restored.minValue(c), appended.minValue(c));
        }
    }
}

QTEST_APPLESS_MAIN(TestSampleStore)
#include "test_samplestore.moc"

/*
 * Runs the acquisition layer over a real pseudo-terminal, fed by a simulated meter or by
 * hand-written bytes, and checks what reaches the sample store and the frame consumer. Rig wires a
 * meter, a clock, a store, a serial port and an Acquisition together. The recording consumer logs
 * each callback together with the store count at that moment, which makes the order of the
 * callbacks visible. The checks cover the link states, the rejection of faulty or misaligned
 * bursts, resynchronisation, the offline watchdog, a full store and closing the port.
 */
#include "acquisition.h"
#include "framebuilder.h"
#include "ptypair.h"
#include "qtserialcontrol.h"
#include "samplecheck.h"
#include "samplestore.h"
#include "simulatedmeter.h"
#include "testclock.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QtTest>

using namespace meterlink;
using model::SampleStore;

namespace {

// Records the order in which the consumers of a frame run.
class RecordingConsumer : public FrameConsumer
{
public:
    // Holds only a reference, so the store must outlive the consumer; Rig declares the store first
    // for this reason.
    explicit RecordingConsumer(const SampleStore& store) : m_store(store) {}
    void showFrame(const MeterFrame&) override
    {
        // The count at call time shows whether the frame was shown before or after its sample was
        // stored.
        calls << QStringLiteral("F%1").arg(m_store.count());
    }
    void showExtremes() override { calls << QStringLiteral("E%1").arg(m_store.count()); }
    void graphnewdata() override { calls << QStringLiteral("G%1").arg(m_store.count()); }
    void showOffline() override { ++offline; }
    QStringList calls;
    int offline = 0;

private:
    const SampleStore& m_store;
};

// Reads the symbolic links under /proc/self/fd, which exists on Linux, and compares each target
// with the canonical path of the port.
bool processHoldsOpen(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            return true;
    return false;
}

// One acquisition on a real pseudo-terminal fed by the simulated meter.
struct Rig
{
    // Member declaration order matters here: the meter exists first, the store is built on the
    // clock, Acquisition is built on the port and store, and the consumer is built on the store.
    explicit Rig(const QStringList& simArguments) : meter(simArguments)
    {
        store.initialiseStore();
        acquisition.setConsumer(&consumer);
    }
    // Fails without opening anything when the simulated meter produced no port name.
    bool start() { return !meter.portName().isEmpty() && acquisition.start(meter.portName()); }

    SimulatedMeter meter;
    TestClock clock;
    SampleStore store{clock};
    QtSerialControl port;
    Acquisition acquisition{port, store};
    RecordingConsumer consumer{store};
};

} // namespace

class TestAcquisition : public QObject
{
    Q_OBJECT
private slots:
    void framesAreRecordedInOrderWithExactValues();
    void faultyBurstsNeverBecomeSamples_data();
    void faultyBurstsNeverBecomeSamples();
    void cutBurstAndNextFrameNeverMakeASample();
    void streamWithoutPausesNeverLeavesSynchronisation();
    void resyncWhileStreamingResumesOnAFrameBoundary();
    void watchdogTripsOnceAndRearmsOnTheNextFrame();
    void fullStoreLeavesFramesUnread();
    void shutdownClosesThePort();
};

void TestAcquisition::framesAreRecordedInOrderWithExactValues()
{
    Rig rig({"--interval-ms", "150", "--count", "6", "--start-delay-ms", "300"});
    QVERIFY(rig.start());
    QCOMPARE(rig.acquisition.state(), LinkState::Synchronising);
    QTRY_COMPARE_WITH_TIMEOUT(rig.store.count(), 6, 10000);
    QCOMPARE(rig.acquisition.state(), LinkState::Receiving);
    // Samples are compared value for value with the frames the meter reports as sent.
    QCOMPARE(storedSamples(rig.store), expectedSamples(rig.meter.sentFrames()));
    QStringList order;
    // For each frame k the frame is shown at count k - 1, so before its sample is stored; extremes
    // and graph come after it, at count k.
    for (int k = 1; k <= 6; ++k)
        order << QStringLiteral("F%1").arg(k - 1) << QStringLiteral("E%1").arg(k)
              << QStringLiteral("G%1").arg(k);
    QCOMPARE(rig.consumer.calls, order);
    QCOMPARE(rig.store.record(6).time.toString(), QStringLiteral("10:30:15 AM"));
}

void TestAcquisition::faultyBurstsNeverBecomeSamples_data()
{
    // Each fault is sent before frames 3 and 5 (a non-finite frame replaces them).
    // A short burst followed by chunks of the next frame can add up to exactly
    // 40 waiting bytes; only the timing tells them from a frame.
    QTest::addColumn<QString>("fault");
    // Each of the two faults may cost this many frames, so the stored count may fall short of the
    // sent count by twice this number.
    QTest::addColumn<int>("framesLostAtMost");
    QTest::newRow("41-byte burst") << "long" << 0;
    QTest::newRow("frame cut short") << "short" << 1;
    QTest::newRow("random garbage") << "garbage" << 1;
    QTest::newRow("non-finite channel values") << "nan" << 0;
}

void TestAcquisition::faultyBurstsNeverBecomeSamples()
{
    QFETCH(QString, fault);
    QFETCH(int, framesLostAtMost);
    // A non-finite frame takes the place of a frame; the other faults come between frames.
    const int framesSent = fault == QLatin1String("nan") ? 5 : 7;
    Rig rig({"--interval-ms", "150", "--count", "7", "--start-delay-ms", "300", "--inject",
             fault + QStringLiteral("@3"), "--inject", fault + QStringLiteral("@5")});
    QVERIFY(rig.start());
    QTRY_COMPARE_WITH_TIMEOUT(rig.meter.sentFrames().size(), framesSent, 10000);
    // Leaves time for the last frame to be read after the meter has finished sending.
    QTest::qWait(300);
    const QList<QList<double>> sent = expectedSamples(rig.meter.sentFrames());
    const QList<QList<double>> stored = storedSamples(rig.store);
    QCOMPARE(rig.meter.sentFaults().size(), 2);
    QVERIFY2(isInOrderSubsequence(stored, sent), "a stored sample differs from every sent frame");
    QVERIFY2(
        stored.size() >= sent.size() - 2 * framesLostAtMost,
        qPrintable(QStringLiteral("%1 of %2 frames stored").arg(stored.size()).arg(sent.size())));
    // The link must be back in step by the end, so the final frame is never lost.
    QCOMPARE(stored.last(), sent.last());
}

void TestAcquisition::cutBurstAndNextFrameNeverMakeASample()
{
    // 25 bytes of a cut burst, a pause, then the next frame in two chunks: after
    // its first 15 bytes exactly 40 bytes wait, but they are not a frame.
    PtyPair line;
    TestClock clock;
    SampleStore store(clock);
    store.initialiseStore();
    QtSerialControl port;
    Acquisition acquisition(port, store);
    QVERIFY(acquisition.start(line.slaveName()));
    QTRY_COMPARE(acquisition.state(), LinkState::Receiving);

    // A frame is 40 bytes, so 25 cut bytes plus the first 15 bytes of the next frame make 40
    // waiting bytes that straddle two frames.
    const QByteArray cut = FrameBuilder().channels(1, 2, 3, 4).bytes().left(25);
    const QByteArray next = FrameBuilder().channels(5, 6, 7, 8).bytes();
    const QByteArray last = FrameBuilder().channels(9, 10, 11, 12).bytes();
    QVERIFY(line.write(cut));
    QTest::qWait(200);
    QVERIFY(line.write(next.left(15)));
    QTest::qWait(20);
    QVERIFY(line.write(next.mid(15)));
    QTest::qWait(300);
    QVERIFY(line.write(last));
    // Only the last frame, with velocity 9, may become a sample; the cut burst and the frame
    // written after it yield nothing.
    QTRY_COMPARE(store.count(), 1);
    QTest::qWait(100);
    // The extra wait confirms that no sample arrives late from the bytes still pending.
    QCOMPARE(store.count(), 1);
    QCOMPARE(store.value(1, model::velocity), 9.0);
}

void TestAcquisition::streamWithoutPausesNeverLeavesSynchronisation()
{
    Rig rig({"--no-pause"});
    QVERIFY(rig.start());
    QTest::qWait(1500);
    // Without a pause in the stream the reader never finds a frame boundary, so nothing is stored.
    QCOMPARE(rig.acquisition.state(), LinkState::Synchronising);
    QCOMPARE(rig.store.count(), 0);
}

void TestAcquisition::resyncWhileStreamingResumesOnAFrameBoundary()
{
    Rig rig({"--interval-ms", "250", "--count", "16", "--start-delay-ms", "300"});
    QVERIFY(rig.start());
    // Hand the link back at moments unrelated to the frame timing, as the
    // file and print operations do.
    QTimer resync;
    int resyncs = 0;
    QObject::connect(&resync, &QTimer::timeout, [&] {
        rig.acquisition.resyncReception();
        ++resyncs;
    });
    // 370 ms is not a multiple of the 250 ms frame interval, so resyncs land at varying points
    // inside frames.
    resync.start(370);
    QTRY_VERIFY_WITH_TIMEOUT(rig.meter.sentFrames().size() == 16, 15000);
    resync.stop();
    QTest::qWait(300);
    // Sixteen frames at 250 ms take about 4 s, enough for at least 8 timeouts at 370 ms.
    QVERIFY(resyncs >= 8);
    const QList<QList<double>> sent = expectedSamples(rig.meter.sentFrames());
    const QList<QList<double>> stored = storedSamples(rig.store);
    QVERIFY(isInOrderSubsequence(stored, sent));
    // Frames that a resync cuts may be lost, but at least half must survive and none may be
    // altered or reordered.
    QVERIFY2(
        stored.size() >= sent.size() / 2,
        qPrintable(QStringLiteral("%1 of %2 frames stored").arg(stored.size()).arg(sent.size())));
}

void TestAcquisition::watchdogTripsOnceAndRearmsOnTheNextFrame()
{
    Rig rig({"--interval-ms", "200", "--start-delay-ms", "300"});
    // The watchdog is armed by a received frame, neither at construction nor at start.
    QVERIFY(!rig.acquisition.isOfflineArmed());
    QVERIFY(rig.start());
    QVERIFY(!rig.acquisition.isOfflineArmed());
    QTRY_COMPARE_WITH_TIMEOUT(rig.store.count(), 1, 5000);
    QVERIFY(rig.acquisition.isOfflineArmed());
    // Called directly so that the test does not wait for the real timer; one call reports offline
    // once and disarms.
    rig.acquisition.timerOfflineTick();
    QCOMPARE(rig.consumer.offline, 1);
    QVERIFY(!rig.acquisition.isOfflineArmed());
    QTRY_COMPARE_WITH_TIMEOUT(rig.store.count(), 2, 5000);
    // The next frame rearms the watchdog without a second offline report.
    QVERIFY(rig.acquisition.isOfflineArmed());
    QCOMPARE(rig.consumer.offline, 1);
}

void TestAcquisition::fullStoreLeavesFramesUnread()
{
    Rig rig({"--interval-ms", "100", "--start-delay-ms", "300"});
    const MeterFrame frame{};
    // Fills the store to capacity before the link opens, so every frame that arrives finds no
    // room.
    for (int k = 0; k < SampleStore::capacity; ++k)
        rig.store.appendSample(frame);
    QVERIFY(rig.start());
    // More than 40 bytes waiting means frames pile up unread in the port rather than being
    // consumed and dropped.
    QTRY_VERIFY_WITH_TIMEOUT(rig.port.inBufferCount() > 40, 5000);
    QCOMPARE(rig.store.count(), SampleStore::capacity);
    // With no room, no frame reaches the consumer, and the watchdog is never armed.
    QVERIFY(rig.consumer.calls.isEmpty());
    QVERIFY(!rig.acquisition.isOfflineArmed());
}

void TestAcquisition::shutdownClosesThePort()
{
    Rig rig({"--interval-ms", "100"});
    QVERIFY(rig.start());
    // The process really holds the pseudo-terminal open while acquiring, so the check after
    // shutdown shows that it was closed.
    QVERIFY(processHoldsOpen(rig.meter.portName()));
    rig.acquisition.shutdown();
    QCOMPARE(rig.acquisition.state(), LinkState::Closed);
    QVERIFY(!processHoldsOpen(rig.meter.portName()));
    rig.acquisition.shutdown(); // a second close does nothing
}

QTEST_GUILESS_MAIN(TestAcquisition)
#include "test_acquisition.moc"

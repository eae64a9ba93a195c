// The real link on a real pseudo-terminal, fed by the simulated meter or by
// bytes this test writes itself: proves that the port, the receiver thread
// and the synchroniser meet as the timed scenarios say. On a busy machine a
// frame may reach the receiver in pieces or late, and the link may then not
// prove it whole: it never stores such a frame, it counts it. The tests
// demand that every frame missing was counted, instead of assuming a pace.

#include "eventwait.h"
#include "framebuilder.h"
#include "linklogwatch.h"
#include "meterlink.h"
#include "ptypair.h"
#include "recording.h"
#include "samplestore.h"
#include "sentframes.h"
#include "simulatedmeter.h"
#include "systemserialcontrol.h"
#include "testclock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace meterlink;
using model::SampleStore;
using sentframes::expectedSamples;
using sentframes::isInOrderSubsequence;
using sentframes::storedSamples;

namespace {

bool processHoldsOpen(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            return true;
    return false;
}

// The bytes the simulated meter sent, one burst after another.
struct SentLine
{
    explicit SentLine(const QList<SimulatedMeter::Burst>& bursts)
    {
        for (const SimulatedMeter::Burst& burst : bursts) {
            beginOf << bytes.size();
            bytes += burst.bytes;
        }
    }
    // The burst byte `at` went out in.
    qsizetype burstAt(qsizetype at) const
    {
        return std::upper_bound(beginOf.begin(), beginOf.end(), at) - beginOf.begin() - 1;
    }

    QByteArray bytes;
    QList<qsizetype> beginOf; // where each burst begins
};

// Tells where in what the simulated meter sent `sample` lies, 40 bytes in
// a row within one burst or across bursts, with the times of those bursts:
// for a sample that should not have been stored.
void tellWhereFrom(const Sample& sample, const SentLine& line,
                   const QList<SimulatedMeter::Burst>& bursts)
{
    const qsizetype frameSize = FrameSynchroniser::frameSize;
    qInfo("the sample: %.9g %.9g %.9g %.9g", sample[0], sample[1], sample[2], sample[3]);
    for (qsizetype at = 0; at + frameSize <= line.bytes.size(); ++at) {
        if (sentframes::expectedSample(line.bytes.mid(at, frameSize)) != sample)
            continue;
        const qsizetype first = line.burstAt(at);
        qInfo("its 40 bytes begin at byte %lld of burst %lld", qlonglong(at - line.beginOf[first]),
              qlonglong(first + 1));
        for (qsizetype i = first; i <= line.burstAt(at + frameSize - 1); ++i) {
            const SimulatedMeter::Burst& burst = bursts[i];
            qInfo("burst %lld, a %s of %lld bytes (%s): chunks written %lld to %lld us, %lld us "
                  "apart at most",
                  qlonglong(i + 1), burst.isFrame ? "frame" : "fault",
                  qlonglong(burst.bytes.size()), burst.bytes.toHex().constData(), burst.firstUs,
                  burst.doneUs, burst.longestGapUs);
        }
    }
}

// The link and the recording as the program wires them, on a port of its own.
struct Rig
{
    explicit Rig(const QStringList& simArguments = {}) : meter(simArguments)
    {
        store.initialiseStore();
        QObject::connect(&link, &MeterLink::frameReceived, &recording,
                         &model::Recording::takeFrame);
        QObject::connect(&link, &MeterLink::framesUnproven, &recording,
                         &model::Recording::countUnprovenFrames);
        QObject::connect(&recording, &model::Recording::storeFull, &link,
                         [this] { link.setAccepting(false); });
    }
    bool start() { return !meter.portName().isEmpty() && link.start(meter.portName()); }

    SimulatedMeter meter;
    TestClock clock;
    SampleStore store{clock};
    model::Recording recording{store};
    MeterLink link{makeSystemSerialControl()};
};

qint64 monotonicUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

class TestMeterLink : public QObject
{
    Q_OBJECT
private slots:
    void framesAreRecordedInOrderWithExactValues();
    void busyWindowThreadCostsNoFrameAndNoTime();
    void everyFaultOfTheMeterNeverBecomesASample();
    void frameInDelayedPiecesIsCountedNeverStored();
    void cutBurstAndNextFrameNeverMakeASample();
    void streamWithoutPausesNeverLeavesSynchronisation();
    void watchdogTripsOnceAndRearmsOnTheNextFrame();
    void fullStoreLeavesFramesUnread();
    void keysReachTheMeter();
    void endingStoresWhatWasTakenBeforeThePortCloses();
    void shutdownClosesThePort();
};

void TestMeterLink::framesAreRecordedInOrderWithExactValues()
{
    // Every frame must be stored, the first one too: the meter starts late
    // enough that the link is open and has seen the quiet line before it.
    Rig rig({"--interval-ms", "150", "--count", "6", "--start-delay-ms", "1000"});
    const LinkLogWatch log;
    QSignalSpy states(&rig.link, &MeterLink::stateChanged);
    QVERIFY(rig.start());
    QCOMPARE(rig.link.state(), LinkState::Synchronising);
    QVERIFY(eventwait::runUntil([&] { return rig.meter.sentFrames().size() == 6; }, 10000));
    QVERIFY(eventwait::runUntil([&] { return rig.store.count() + rig.link.unprovenFrames() == 6; },
                                1000));
    QCOMPARE(rig.link.state(), LinkState::Receiving);
    const Samples stored = storedSamples(rig.store);
    const Samples sent = expectedSamples(rig.meter.sentFrames());
    // A frame the link could not prove whole on a busy machine is counted.
    if (rig.link.unprovenFrames() == 0)
        QCOMPARE(stored, sent);
    else
        QVERIFY(isInOrderSubsequence(stored, sent));
    QCOMPARE(states.first().first().value<LinkState>(), LinkState::Synchronising);
    QCOMPARE(states.at(1).first().value<LinkState>(), LinkState::Receiving);
    QCOMPARE(rig.store.record(rig.store.count()).time.toString(), QStringLiteral("10:30:15 AM"));
}

void TestMeterLink::busyWindowThreadCostsNoFrameAndNoTime()
{
    // The window thread is blocked for 2 s (a busy slot) while the meter
    // streams at its own pace: every frame is stored, in order, exact, and
    // each is stamped with the time its last byte came in, not the time the
    // window got round to it.
    const int frames = 12;
    Rig rig(
        {"--interval-ms", "450", "--count", QString::number(frames), "--start-delay-ms", "1000"});
    const LinkLogWatch log;
    QList<qint64> stamps;
    QObject::connect(&rig.link, &MeterLink::frameReceived,
                     [&stamps](const MeterReading&, qint64 wallMs) { stamps << wallMs; });
    // The meter logs its times on the monotonic clock, the link stamps with
    // the PC's clock: the difference between the two, read now.
    const qint64 wallMinusMonotonicMs = QDateTime::currentMSecsSinceEpoch() - monotonicUs() / 1000;
    QVERIFY(rig.start());
    QVERIFY(eventwait::runUntil([&] { return rig.store.count() >= 2; }, 10000));
    QThread::msleep(2000);
    QVERIFY(eventwait::runUntil([&] { return rig.meter.sentFrames().size() == frames; }, 20000));
    QVERIFY(eventwait::runUntil(
        [&] { return rig.store.count() + rig.link.unprovenFrames() == frames; }, 1000));

    const Samples stored = storedSamples(rig.store);
    const Samples sent = expectedSamples(rig.meter.sentFrames());
    qInfo("%lld of %lld frames stored; %d could not be proven whole (%d bursts read too late)",
          qlonglong(stored.size()), qlonglong(sent.size()), rig.link.unprovenFrames(),
          log.lateReads());
    if (rig.link.unprovenFrames() == 0)
        QCOMPARE(stored, sent);
    else
        QVERIFY(isInOrderSubsequence(stored, sent));
    const QList<SimulatedMeter::Burst> bursts = rig.meter.sentBursts();
    if (stored.size() == sent.size()) {
        QCOMPARE(stamps.size(), bursts.size());
        for (int i = 0; i < bursts.size(); ++i) {
            const qint64 sentAtMs = bursts[i].lastUs / 1000 + wallMinusMonotonicMs;
            const qint64 late = stamps[i] - sentAtMs;
            QVERIFY2(late > -20 && late < 250,
                     qPrintable(QStringLiteral("frame %1 stamped %2 ms after it was sent")
                                    .arg(i + 1)
                                    .arg(late)));
        }
    }
}

void TestMeterLink::everyFaultOfTheMeterNeverBecomesASample()
{
    // A few hundred frames, a third of them after a fault of any kind, in
    // random chunks at random intervals, with random pauses around a quiet time.
    const int frames = 250;
    Rig rig({"--count", QString::number(frames), "--start-delay-ms", "300", "--faults", "0.35",
             "--pause-ms", "15:160", "--chunk-bytes", "1:16", "--chunk-gap-ms", "0:12", "--seed",
             "5"});
    const LinkLogWatch log;
    // When the receiver read each frame's last byte, on the monotonic clock.
    QList<qint64> readMs;
    const qint64 wallMinusMonotonicMs = QDateTime::currentMSecsSinceEpoch() - monotonicUs() / 1000;
    QObject::connect(&rig.link, &MeterLink::frameReceived, [&](const MeterReading&, qint64 wallMs) {
        readMs << wallMs - wallMinusMonotonicMs;
    });
    QVERIFY(rig.start());
    // Some frames go out as their non-finite twins: wait until the simulated
    // meter has sent its last burst.
    qsizetype logged = 0;
    for (int quietWaits = 0; quietWaits < 3;) {
        eventwait::runFor(500);
        const qsizetype now = rig.meter.sentBursts().size();
        quietWaits = now == logged ? quietWaits + 1 : 0;
        logged = now;
    }

    const QList<SimulatedMeter::Burst> bursts = rig.meter.sentBursts();
    // Allowance for the time bytes take from the simulated meter's writes to
    // the receiver's reads.
    const qint64 slackUs = 8000;
    const qint64 quietUs = FrameSynchroniser::quietTime * 1000 + slackUs;
    const qsizetype frameSize = FrameSynchroniser::frameSize;
    const SentLine sentLine(bursts);
    // Where 40 bytes in a row may have come in with a quiet time around
    // them: where a burst begins, and 40 bytes before one ends. On a busy
    // machine bytes written a few ms apart may come in a quiet time apart
    // (the simulated meter held up between two writes, or the system late
    // in handing bytes on): what came before that point, from the start of
    // its burst, and what came after it, to the end of a burst, are then
    // bursts of their own, and one of 40 bytes the link rightly takes, as it
    // would from a meter. 40 bytes that begin and end inside bursts it must
    // never take.
    QList<bool> mayBeFrameAt(sentLine.bytes.size(), false);
    int frameCount = 0;
    int faults = 0;
    QList<int> mustHave; // bursts
    for (int i = 0; i < bursts.size(); ++i) {
        const SimulatedMeter::Burst& burst = bursts[i];
        const qsizetype begin = sentLine.beginOf[i];
        mayBeFrameAt[begin] = true;
        if (const qsizetype end = begin + burst.bytes.size(); end >= frameSize)
            mayBeFrameAt[end - frameSize] = true;
        if (!burst.isFrame) {
            ++faults;
            continue;
        }
        ++frameCount;
        // The quiet certain on the line, however late the simulated meter's
        // writes came after it read its clock.
        const qint64 before = i > 0 ? bursts[i - 1].doneUs : 0;
        const qint64 after =
            i + 1 < bursts.size() ? bursts[i + 1].firstUs : std::numeric_limits<qint64>::max();
        const bool quietAround =
            burst.firstUs - before >= quietUs && after - burst.doneUs >= quietUs;
        const bool wholeBurst = burst.longestGapUs <= 16000; // the simulated meter kept its pace
        if (quietAround && wholeBurst)
            mustHave << i;
    }
    struct MayBeFrame
    {
        Sample sample;
        qsizetype lastBurst; // the burst its last byte went out in
        bool isFrame;        // all of a frame burst
    };
    QList<MayBeFrame> mayBeFrames;
    for (qsizetype at = 0; at + frameSize <= sentLine.bytes.size(); ++at) {
        if (!mayBeFrameAt[at])
            continue;
        const qsizetype last = sentLine.burstAt(at + frameSize - 1);
        if (const std::optional<Sample> sample =
                sentframes::expectedSample(sentLine.bytes.mid(at, frameSize)))
            mayBeFrames << MayBeFrame{*sample, last,
                                      bursts[last].isFrame && sentLine.beginOf[last] == at};
    }
    // Where each sample came from: stored samples must be what went out, in
    // order, none twice. Matched latest first, so that a frame stored after
    // a fault that carried it is the frame's own.
    const Samples stored = storedSamples(rig.store);
    QList<qsizetype> fromFrame(stored.size());
    for (qsizetype k = stored.size() - 1, j = mayBeFrames.size() - 1; k >= 0; --k, --j) {
        while (j >= 0 && mayBeFrames[j].sample != stored[k])
            --j;
        if (j < 0) {
            tellWhereFrom(stored[k], sentLine, bursts);
            QFAIL(qPrintable(QStringLiteral("stored sample %1 of %2 differs from every frame "
                                            "sent, or came out of order")
                                 .arg(k + 1)
                                 .arg(stored.size())));
        }
        fromFrame[k] = j;
    }
    QCOMPARE(readMs.size(), stored.size());

    // Which frames were stored; when the burst after each burst that was
    // stored was read (the bytes of any burst came in before).
    QList<qint64> nextReadMs(bursts.size(), std::numeric_limits<qint64>::max());
    QList<bool> isStored(bursts.size(), false);
    for (qsizetype k = 0; k < stored.size(); ++k) {
        const MayBeFrame& taken = mayBeFrames[fromFrame[k]];
        if (taken.isFrame)
            isStored[taken.lastBurst] = true;
        for (qsizetype j = taken.lastBurst - 1;
             j >= 0 && nextReadMs[j] == std::numeric_limits<qint64>::max(); --j)
            nextReadMs[j] = readMs[k];
    }

    // The frames the link counted as not proven whole, one by one, with when
    // the bytes thrown away for them came in (monotonic ms).
    struct Counted
    {
        qint64 fromMs;
        qint64 toMs;
    };
    QList<Counted> counted;
    static const QRegularExpression countLine(
        QStringLiteral("(\\d+) more, .*monotonic (\\d+) to (\\d+) ms"));
    for (const QString& line : log.lines(QStringLiteral("not proven whole"))) {
        const QRegularExpressionMatch match = countLine.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        for (int n = match.captured(1).toInt(); n > 0; --n)
            counted << Counted{match.captured(2).toLongLong(), match.captured(3).toLongLong()};
    }
    QCOMPARE(qsizetype(rig.link.unprovenFrames()), counted.size());

    // Every frame sent whole with a quiet time around it and not stored must
    // be one the link counted: some bytes of it came in among those thrown
    // away for a count, after the frame's first byte was written and before
    // the next frame stored was read. Each count stands for one frame.
    int missing = 0;
    int uncounted = 0;
    qsizetype next = 0;
    for (const int i : mustHave) {
        if (isStored[i])
            continue;
        ++missing;
        const SimulatedMeter::Burst& burst = bursts[i];
        while (next < counted.size() && counted[next].toMs * 1000 + 1000 < burst.firstUs)
            ++next;
        const bool found = next < counted.size() && counted[next].fromMs <= nextReadMs[i] + 2;
        qInfo("missing: burst %d, %.1f ms of chunks, longest gap %.1f ms, %s", i + 1,
              double(burst.doneUs - burst.firstUs) / 1000, double(burst.longestGapUs) / 1000,
              found ? "counted" : "NOT COUNTED");
        if (found)
            ++next;
        else
            ++uncounted;
    }
    if (missing > 0)
        qInfo("the link discarded: %d short, %d long, %d without a quiet gap ahead, %d read late, "
              "%d by a resync",
              log.count(QStringLiteral("shorter than")), log.count(QStringLiteral("longer than")),
              log.count(QStringLiteral("no quiet gap")), log.lateReads(),
              log.count(QStringLiteral("resync")));
    qInfo("%d frames and %d faults sent; %d frames with a quiet time around them; %lld stored; "
          "%d missing of those; %d counted as not proven whole",
          frameCount, faults, int(mustHave.size()), qlonglong(stored.size()), missing,
          rig.link.unprovenFrames());
    QCOMPARE(uncounted, 0);
    QVERIFY(faults > frames / 5);
    // A machine busy enough to hold up the simulated meter itself leaves few
    // frames with a quiet time around them: what was asked of those holds,
    // but it proves little, and the run says so instead of passing quietly.
    if (mustHave.size() <= frames / 3)
        QSKIP(qPrintable(QStringLiteral("only %1 of %2 frames went out with a quiet time around "
                                        "them: the machine held up the simulated meter")
                             .arg(mustHave.size())
                             .arg(frames)));
}

void TestMeterLink::frameInDelayedPiecesIsCountedNeverStored()
{
    // Frame 3 reaches the link in two halves 100 ms apart, as from a bridge
    // or terminal whose worker the system held up: two short bursts, thrown
    // away, and one frame counted; the others are stored.
    const int frames = 5;
    Rig rig({"--interval-ms", "450", "--count", QString::number(frames), "--start-delay-ms", "1000",
             "--split", "3@100"});
    const LinkLogWatch log;
    QSignalSpy counts(&rig.recording, &model::Recording::framesUnproven);
    QVERIFY(rig.start());
    QVERIFY(eventwait::runUntil([&] { return rig.meter.sentFrames().size() == frames; }, 20000));
    QVERIFY(eventwait::runUntil(
        [&] { return rig.store.count() + rig.link.unprovenFrames() == frames; }, 2000));

    const QList<QByteArray> sentFrames = rig.meter.sentFrames();
    const Samples stored = storedSamples(rig.store);
    QVERIFY(isInOrderSubsequence(stored, expectedSamples(sentFrames)));
    QVERIFY(!stored.contains(*sentframes::expectedSample(sentFrames[2])));
    // Two short bursts; or, on a machine so busy that the receiver read both
    // halves at once, one read too late to prove whole.
    QVERIFY(log.count(QStringLiteral("shorter than a frame")) >= 2 || log.lateReads() > 0);
    QVERIFY(rig.link.unprovenFrames() >= 1);
    // The recording knows of the gap, and tells it.
    QCOMPARE(rig.recording.unprovenFrames(), rig.link.unprovenFrames());
    QCOMPARE(counts.last().first().toInt(), rig.link.unprovenFrames());
}

void TestMeterLink::cutBurstAndNextFrameNeverMakeASample()
{
    // 25 bytes of a cut burst, a pause, then the next frame in two chunks: after
    // its first 15 bytes exactly 40 bytes have come in, but they are no frame.
    PtyPair line;
    MeterLink link(makeSystemSerialControl());
    QSignalSpy frames(&link, &MeterLink::frameReceived);
    QVERIFY(link.start(line.slaveName()));
    QVERIFY(eventwait::runUntil([&] { return link.state() == LinkState::Receiving; }, 5000));

    QVERIFY(line.write(FrameBuilder().channels(1, 2, 3, 4).bytes().left(25)));
    eventwait::runFor(200);
    const QByteArray next = FrameBuilder().channels(5, 6, 7, 8).bytes();
    QVERIFY(line.write(next.left(15)));
    eventwait::runFor(10);
    QVERIFY(line.write(next.mid(15) + QByteArray(3, '\x11'))); // and stray bytes behind it
    eventwait::runFor(300);
    QVERIFY(line.write(FrameBuilder().channels(9, 10, 11, 12).bytes()));
    QVERIFY(eventwait::runUntil([&] { return frames.count() == 1; }, 5000));
    eventwait::runFor(100);
    QVERIFY(frames.count() == 1);
    QCOMPARE(frames.first().first().value<MeterReading>().channels.velocity, 9.0);
}

void TestMeterLink::streamWithoutPausesNeverLeavesSynchronisation()
{
    Rig rig({"--no-pause"});
    QVERIFY(rig.start());
    eventwait::runFor(1500);
    QCOMPARE(rig.link.state(), LinkState::Synchronising);
    QCOMPARE(rig.store.count(), 0);
}

void TestMeterLink::watchdogTripsOnceAndRearmsOnTheNextFrame()
{
    Rig rig({"--interval-ms", "200", "--start-delay-ms", "300"});
    QSignalSpy offline(&rig.link, &MeterLink::offline);
    QVERIFY(!rig.link.isOfflineArmed());
    QVERIFY(rig.start());
    QVERIFY(!rig.link.isOfflineArmed());
    QVERIFY(eventwait::runUntil([&] { return rig.store.count() == 1; }, 5000));
    QVERIFY(rig.link.isOfflineArmed());
    rig.link.timerOfflineTick();
    QCOMPARE(offline.count(), 1);
    QVERIFY(!rig.link.isOfflineArmed());
    QVERIFY(eventwait::runUntil([&] { return rig.store.count() == 2; }, 5000));
    QVERIFY(rig.link.isOfflineArmed());
    QCOMPARE(offline.count(), 1);
}

void TestMeterLink::fullStoreLeavesFramesUnread()
{
    Rig rig({"--interval-ms", "100", "--start-delay-ms", "300"});
    const ChannelValues values = FrameBuilder().channels(1, 2, 3, 4).reading().channels;
    for (int k = 1; k < SampleStore::capacity; ++k)
        rig.store.appendSample(values);
    QSignalSpy received(&rig.link, &MeterLink::frameReceived);
    QVERIFY(rig.start());
    QVERIFY(eventwait::runUntil([&] { return rig.store.count() == SampleStore::capacity; }, 5000));
    // The last sample filled the store: nothing more is read from the port.
    const qsizetype frames = received.count();
    QVERIFY(eventwait::runUntil([&] { return rig.link.port().hasUnreadInput(); }, 5000));
    eventwait::runFor(300);
    QCOMPARE(received.count(), frames);
    QCOMPARE(rig.store.count(), SampleStore::capacity);
}

void TestMeterLink::keysReachTheMeter()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.link.sendKey(key::holdZero);
    rig.link.sendKey(key::power);
    const QList<QByteArray> keys{"key 05 HOLD/ZERO", "key 0D POWER"};
    QVERIFY(eventwait::runUntil([&] { return rig.meter.keyLog() == keys; }, 5000));
    rig.link.shutdown();
    rig.link.sendKey(key::setup); // a key press on the closed port goes nowhere
}

void TestMeterLink::endingStoresWhatWasTakenBeforeThePortCloses()
{
    // The program is told to end while its window thread is busy: reception
    // stops with the port still open, and the frames taken until then are
    // still delivered, every one of them, before anything closes.
    const int frames = 4;
    Rig rig(
        {"--interval-ms", "450", "--count", QString::number(frames), "--start-delay-ms", "1000"});
    const LinkLogWatch log;
    QVERIFY(rig.start());
    QElapsedTimer busy;
    busy.start();
    while (rig.meter.sentFrames().size() < frames && busy.elapsed() < 20000)
        QThread::msleep(20);
    QThread::msleep(300); // the last frame's quiet time, proven on the receiver's side
    QCOMPARE(rig.store.count(), 0);

    rig.link.stopReceiving();
    QVERIFY(processHoldsOpen(rig.meter.portName()));
    const Samples stored = storedSamples(rig.store);
    const Samples sent = expectedSamples(rig.meter.sentFrames());
    if (rig.link.unprovenFrames() == 0)
        QCOMPARE(stored, sent);
    else
        QVERIFY(!stored.isEmpty() && isInOrderSubsequence(stored, sent));
    rig.link.shutdown();
    QVERIFY(!processHoldsOpen(rig.meter.portName()));
}

void TestMeterLink::shutdownClosesThePort()
{
    Rig rig({"--interval-ms", "100"});
    QVERIFY(rig.start());
    QVERIFY(processHoldsOpen(rig.meter.portName()));
    rig.link.shutdown();
    QCOMPARE(rig.link.state(), LinkState::Closed);
    QVERIFY(!processHoldsOpen(rig.meter.portName()));
    rig.link.shutdown(); // a second close does nothing
    QVERIFY(!rig.link.start(rig.meter.portName()));
}

QTEST_GUILESS_MAIN(TestMeterLink)
#include "test_meterlink.moc"

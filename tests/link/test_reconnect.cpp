#include "eventwait.h"
#include "meterlink.h"
#include "portlookup.h"
#include "portwatcher.h"
#include "ptypair.h"
#include "recording.h"
#include "samplestore.h"
#include "sentframes.h"
#include "simulatedmeter.h"
#include "systemserialcontrol.h"
#include "testclock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace meterlink;
using model::SampleStore;
using sentframes::expectedSamples;
using sentframes::isInOrderSubsequence;
using sentframes::storedSamples;

namespace {

// A sysfs tree with ttys of the bridge on USB devices with serial numbers,
// and a device directory whose nodes link to simulated meters' terminals.
class FakeBridges
{
public:
    FakeBridges() { QDir(sysfsRoot()).mkpath(QStringLiteral("class/tty")); }
    QString sysfsRoot() const { return m_dir.filePath(QStringLiteral("sys")); }
    QString deviceRoot() const { return m_dir.filePath(QStringLiteral("dev")); }

    bool plug(const QString& name, const QString& serial, const QString& terminal)
    {
        const QDir sys(sysfsRoot());
        const QString port = QStringLiteral("devices/usb1/%1/%1:1.0").arg(name);
        const QString tty = port + QStringLiteral("/tty/") + name;
        QFile idVendor(sys.filePath(port + QStringLiteral("/../idVendor")));
        QFile serialFile(sys.filePath(port + QStringLiteral("/../serial")));
        return sys.mkpath(tty) && sys.mkpath(QStringLiteral("bus/usb-serial/drivers/cp210x")) &&
               idVendor.open(QIODevice::WriteOnly) && idVendor.write("10c4\n") > 0 &&
               serialFile.open(QIODevice::WriteOnly) && serialFile.write(serial.toLatin1()) > 0 &&
               QFile::link(sys.filePath(QStringLiteral("bus/usb-serial/drivers/cp210x")),
                           sys.filePath(port + QStringLiteral("/driver"))) &&
               QFile::link(sys.filePath(port), sys.filePath(tty + QStringLiteral("/device"))) &&
               QFile::link(sys.filePath(tty), sys.filePath(QStringLiteral("class/tty/") + name)) &&
               QDir().mkpath(deviceRoot()) &&
               QFile::link(terminal, QDir(deviceRoot()).filePath(name));
    }
    // The tty leaves sysfs, as on unplugging; its node is left to the terminal's end.
    bool unplug(const QString& name)
    {
        return QFile::remove(QDir(sysfsRoot()).filePath(QStringLiteral("class/tty/") + name));
    }

private:
    QTemporaryDir m_dir;
};

// A link and its watcher on a fixed path where simulated meters come and go,
// as METER_PORT names it.
struct Rig
{
    Rig()
    {
        store.initialiseStore();
        QObject::connect(&link, &MeterLink::frameReceived, &recording,
                         &model::Recording::takeFrame);
        sinceFrame.start();
        QObject::connect(&link, &MeterLink::frameReceived, [this] { sinceFrame.restart(); });
        QObject::connect(&link, &MeterLink::offline,
                         [this] { offlineAfterMs << sinceFrame.elapsed(); });
    }
    SimulatedMeter& plugIn(int seed)
    {
        meters.push_back(std::make_unique<SimulatedMeter>(
            QStringList{"--link", linkPath, "--interval-ms", "200", "--start-delay-ms", "300",
                        "--seed", QString::number(seed)}));
        return *meters.back();
    }
    bool start()
    {
        const PortLookupResult found = lookup.findPort();
        if (!link.start(found.portName))
            return false;
        link.watch(lookup, found);
        watcher = link.watcher();
        return true;
    }
    Samples allSent() const
    {
        Samples sent;
        for (const auto& meter : meters)
            sent << expectedSamples(meter->sentFrames());
        return sent;
    }

    QTemporaryDir dir;
    QString linkPath = dir.filePath(QStringLiteral("meter"));
    SysfsPortLookup lookup{linkPath};
    std::vector<std::unique_ptr<SimulatedMeter>> meters;
    TestClock clock;
    SampleStore store{clock};
    model::Recording recording{store};
    MeterLink link{makeSystemSerialControl()};
    QElapsedTimer sinceFrame;
    QList<qint64> offlineAfterMs; // each "OFF" "LINE": ms after the frame before it
    PortWatcher* watcher = nullptr;
};

} // namespace

class TestReconnect : public QObject
{
    Q_OBJECT
private slots:
    void meterComingBackAtTheSamePathKeepsEverySample();
    void nodeGoneWhileTheLineStaysUpClosesAndReopens();
    void stoppedWatcherNeverReopens();
    void bridgeBackUnderAnotherNameIsPreferredByItsSerial();
    void hangUpReportsPortFailed();
};

void TestReconnect::meterComingBackAtTheSamePathKeepsEverySample()
{
    Rig rig;
    QVERIFY(!rig.plugIn(1).portName().isEmpty());
    QVERIFY(rig.start());
    for (int cycle = 1; cycle <= 3; ++cycle) {
        const int before = rig.store.count();
        QVERIFY(eventwait::runUntil([&] { return rig.store.count() >= before + 3; }, 8000));

        rig.meters.back()->stop(); // the bridge is pulled: its node goes away
        QVERIFY(eventwait::runUntil([&] { return rig.link.state() == LinkState::Closed; }, 2500));
        QCOMPARE(rig.watcher->state(), PortWatcher::State::Searching);
        const int kept = rig.store.count();
        // The watchdog runs on: the display goes off-line 4 s after the last
        // frame, never sooner, however long a busy machine took to get here.
        QVERIFY(rig.link.isOfflineArmed() || !rig.offlineAfterMs.isEmpty());
        rig.link.sendKey(key::holdZero); // a key press on the closed port
        eventwait::runFor(1200);
        QCOMPARE(rig.link.state(), LinkState::Closed);
        QCOMPARE(rig.store.count(), kept);
        for (const qint64 after : rig.offlineAfterMs)
            QVERIFY2(after >= MeterLink::timerOfflineInterval - 50,
                     qPrintable(QStringLiteral("off line %1 ms after a frame").arg(after)));

        QVERIFY(!rig.plugIn(cycle + 1).portName().isEmpty());
    }
    const int before = rig.store.count();
    QVERIFY(eventwait::runUntil([&] { return rig.store.count() >= before + 3; }, 8000));
    QCOMPARE(rig.watcher->state(), PortWatcher::State::Watching);

    const Samples stored = storedSamples(rig.store);
    QVERIFY2(isInOrderSubsequence(stored, rig.allSent()),
             "a stored sample differs from every sent frame, or is out of order");
    // Each meter's frames are its own: every one of them was recorded from.
    for (const auto& meter : rig.meters) {
        const Samples own = expectedSamples(meter->sentFrames());
        const bool recorded = std::any_of(stored.begin(), stored.end(),
                                          [&](const QList<double>& s) { return own.contains(s); });
        QVERIFY(recorded);
    }
}

void TestReconnect::nodeGoneWhileTheLineStaysUpClosesAndReopens()
{
    // The link disappears while the meter keeps streaming and the line never
    // hangs up: only the missing node tells that the device is gone.
    Rig rig;
    SimulatedMeter& meter = rig.plugIn(7);
    QVERIFY(!meter.portName().isEmpty());
    QVERIFY(rig.start());
    QVERIFY(eventwait::runUntil([&] { return rig.store.count() >= 3; }, 8000));

    QVERIFY(QFile::remove(rig.linkPath));
    QVERIFY(eventwait::runUntil([&] { return rig.link.state() == LinkState::Closed; }, 2500));
    const int kept = rig.store.count();
    eventwait::runFor(1200);
    QCOMPARE(rig.watcher->state(), PortWatcher::State::Searching);

    QVERIFY(QFile::link(meter.portName(), rig.linkPath));
    QVERIFY(eventwait::runUntil([&] { return rig.store.count() >= kept + 3; }, 8000));
    QVERIFY(isInOrderSubsequence(storedSamples(rig.store), rig.allSent()));
}

void TestReconnect::stoppedWatcherNeverReopens()
{
    Rig rig;
    QVERIFY(!rig.plugIn(3).portName().isEmpty());
    QVERIFY(rig.start());
    rig.meters.back()->stop();
    QVERIFY(eventwait::runUntil(
        [&] { return rig.watcher->state() == PortWatcher::State::Searching; }, 2500));
    rig.watcher->stop();
    QVERIFY(!rig.plugIn(4).portName().isEmpty());
    rig.watcher->tick();
    QCOMPARE(rig.link.state(), LinkState::Closed);
}

void TestReconnect::bridgeBackUnderAnotherNameIsPreferredByItsSerial()
{
    // Bridge A1 at ttyUSB0 comes back as ttyUSB2 while bridge B2 sits at
    // ttyUSB1, first by name: the watcher goes back to A1.
    const QStringList simArguments{"--interval-ms", "200", "--start-delay-ms", "300"};
    SimulatedMeter meterA(simArguments + QStringList{"--seed", "11"});
    SimulatedMeter meterB(simArguments + QStringList{"--seed", "12"});
    SimulatedMeter meterABack(simArguments + QStringList{"--seed", "13"});
    QVERIFY(!meterA.portName().isEmpty() && !meterB.portName().isEmpty() &&
            !meterABack.portName().isEmpty());
    FakeBridges bridges;
    QVERIFY(bridges.plug(QStringLiteral("ttyUSB0"), QStringLiteral("A1"), meterA.portName()));
    QVERIFY(bridges.plug(QStringLiteral("ttyUSB1"), QStringLiteral("B2"), meterB.portName()));
    const SysfsPortLookup lookup(QString(), bridges.sysfsRoot(), bridges.deviceRoot());

    TestClock clock;
    SampleStore store(clock);
    store.initialiseStore();
    model::Recording recording(store);
    MeterLink link(makeSystemSerialControl());
    QObject::connect(&link, &MeterLink::frameReceived, &recording, &model::Recording::takeFrame);
    const PortLookupResult found = lookup.findPort();
    QCOMPARE(found.serialNumber, QStringLiteral("A1"));
    QVERIFY(link.start(found.portName));
    link.watch(lookup, found);
    const PortWatcher& watcher = *link.watcher();
    QVERIFY(eventwait::runUntil([&] { return store.count() >= 2; }, 8000));

    QVERIFY(bridges.unplug(QStringLiteral("ttyUSB0")));
    QVERIFY(bridges.plug(QStringLiteral("ttyUSB2"), QStringLiteral("A1"), meterABack.portName()));
    meterA.stop();
    QVERIFY(eventwait::runUntil([&] { return link.state() == LinkState::Closed; }, 2500));
    const int kept = store.count();
    QVERIFY(eventwait::runUntil([&] { return store.count() >= kept + 3; }, 8000));
    QCOMPARE(watcher.preferredSerial(), QStringLiteral("A1"));
    const Samples sent =
        expectedSamples(meterA.sentFrames()) + expectedSamples(meterABack.sentFrames());
    QVERIFY2(isInOrderSubsequence(storedSamples(store), sent), "a sample from another bridge");
}

void TestReconnect::hangUpReportsPortFailed()
{
    // The far end of the line closes while the device node is opened: the
    // port reports the failure itself, without waiting for a node check.
    auto line = std::make_unique<PtyPair>();
    MeterLink link(makeSystemSerialControl());
    QSignalSpy failed(&link, &MeterLink::portFailed);
    QVERIFY(link.start(line->slaveName()));
    line.reset();
    QTRY_VERIFY(failed.count() >= 1);
    QCOMPARE(link.state(), LinkState::Closed); // the receiver has ended
    link.closeFailedPort();
    QVERIFY(!link.port().isOpen());
}

QTEST_GUILESS_MAIN(TestReconnect)
#include "test_reconnect.moc"

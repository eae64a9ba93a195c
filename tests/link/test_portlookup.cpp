/*
 * Tests the serial-port lookup against a throwaway sysfs tree built in a temporary directory.
 * FakeSysfs writes the directories, attribute files and symbolic links that a lookup walks:
 * class/tty entries, each tty's device link, the driver link, and the USB device's idVendor and
 * serial files. Each test fills a fresh tree, builds SysfsPortLookup over its root, and checks the
 * result of findPort or deviceIdentity. The tree goes away with its QTemporaryDir when the fixture
 * leaves scope. comPortNumber is tested on its own as a function of a name.
 */
#include "comport.h"
#include "portlookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace meterlink;

namespace {

// A small sysfs tree: class/tty entries linking to devices, devices linking to
// their drivers, USB devices carrying idVendor and serial.
class FakeSysfs
{
public:
    // class/tty is created up front so that even an empty tree, as in the "no ports at all" row,
    // has the directory the lookup lists.
    FakeSysfs() { QDir(root()).mkpath(QStringLiteral("class/tty")); }
    QString root() const { return m_dir.path(); }

    // A tty on a USB interface of a device with the given vendor and serial.
    void addUsbTty(const QString& name, const QString& usbDevice, const QString& vendor,
                   const QString& serial, const QString& driver)
    {
        // For example, usbDevice "1-2" gives devices/pci0000:00/usb1/1-2, the directory that
        // receives the idVendor and serial files.
        const QString device = QStringLiteral("devices/pci0000:00/usb1/%1").arg(usbDevice);
        const QString port = QStringLiteral("%1/%1:1.0/%2").arg(device, name);
        // One mkpath creates the whole chain down to tty/<name>, because mkpath makes every
        // missing parent.
        QDir(root()).mkpath(port + QStringLiteral("/tty/") + name);
        QDir(root()).mkpath(QStringLiteral("bus/usb-serial/drivers/") + driver);
        write(device + QStringLiteral("/idVendor"), vendor);
        // With an empty serial no serial file exists at all, which is how findsTheBridgeInSysfs
        // builds every bridge.
        if (!serial.isEmpty())
            write(device + QStringLiteral("/serial"), serial);
        // These three links form the chain a lookup follows: the port's driver link, the tty's
        // device link back to the port, and class/tty/<name> pointing at the tty directory.
        link(QStringLiteral("bus/usb-serial/drivers/") + driver, port + QStringLiteral("/driver"));
        link(port, port + QStringLiteral("/tty/") + name + QStringLiteral("/device"));
        link(port + QStringLiteral("/tty/") + name, QStringLiteral("class/tty/") + name);
    }

    // A tty of the mainboard's serial driver.
    void addPlatformTty(const QString& name)
    {
        const QString device = QStringLiteral("devices/platform/serial8250");
        QDir(root()).mkpath(device + QStringLiteral("/tty/") + name);
        QDir(root()).mkpath(QStringLiteral("bus/platform/drivers/serial8250"));
        link(QStringLiteral("bus/platform/drivers/serial8250"), device + QStringLiteral("/driver"));
        link(device, device + QStringLiteral("/tty/") + name + QStringLiteral("/device"));
        link(device + QStringLiteral("/tty/") + name, QStringLiteral("class/tty/") + name);
    }

    // A virtual tty without a device.
    void addVirtualTty(const QString& name)
    {
        // A virtual tty gets neither a device link nor a driver, so nothing under it can match a
        // bridge.
        QDir(root()).mkpath(QStringLiteral("devices/virtual/tty/") + name);
        link(QStringLiteral("devices/virtual/tty/") + name, QStringLiteral("class/tty/") + name);
    }

private:
    // A QVERIFY failure here returns only from this helper, but QtTest still marks the running
    // test as failed.
    void write(const QString& relative, const QString& content)
    {
        QFile file(root() + QLatin1Char('/') + relative);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content.toLatin1() + '\n');
    }
    // Both paths resolve under root, so every link is absolute and points inside the temporary
    // tree.
    void link(const QString& target, const QString& at)
    {
        QVERIFY(QFile::link(root() + QLatin1Char('/') + target, root() + QLatin1Char('/') + at));
    }
    QTemporaryDir m_dir;
};

} // namespace

class TestPortLookup : public QObject
{
    Q_OBJECT
private slots:
    void comPortNumber_data();
    void comPortNumber();
    void findsTheBridgeInSysfs_data();
    void findsTheBridgeInSysfs();
    void meterPortOverridesTheLookup();
    void prefersTheBridgeWithTheSameSerialNumber();
    void deviceIdentityFollowsTheNode();
};

// Only "COM" followed by 1 to 16, written without a leading zero, yields that number. Anything
// else gives 3, including COM17, lower case, COM07, bare COM and a trailing blank.
void TestPortLookup::comPortNumber_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::newRow("COM7") << "COM7" << 7;
    QTest::newRow("COM12") << "COM12" << 12;
    QTest::newRow("COM1") << "COM1" << 1;
    QTest::newRow("COM16") << "COM16" << 16;
    QTest::newRow("COM17 falls back to 3") << "COM17" << 3;
    QTest::newRow("lower case falls back to 3") << "com3" << 3;
    QTest::newRow("leading zero falls back to 3") << "COM07" << 3;
    QTest::newRow("bare COM falls back to 3") << "COM" << 3;
    QTest::newRow("trailing blank falls back to 3") << "COM5 " << 3;
}

void TestPortLookup::comPortNumber()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QCOMPARE(meterlink::comPortNumber(name.toLatin1().constData()), number);
}

void TestPortLookup::findsTheBridgeInSysfs_data()
{
    // Entries of kind usb must carry all four fields, because part[2] and part[3] are read for
    // them. Kind platform is a mainboard tty, and any other kind becomes a virtual tty.
    QTest::addColumn<QStringList>("ttys"); // kind:name[:vendor[:driver]]
    QTest::addColumn<QString>("expected");
    QTest::newRow("bridge among other ports")
        << QStringList{"platform:ttyS0", "virtual:tty1", "usb:ttyUSB0:10c4:cp210x"}
        << "/dev/ttyUSB0";
    // An empty expected string means no port is found: the status is not Found and the port name
    // is empty.
    QTest::newRow("other USB bridge is not the meter")
        << QStringList{"usb:ttyUSB0:0403:ftdi_sio", "platform:ttyS0"} << "";
    // The upper-case vendor under another driver name is still expected to be found.
    QTest::newRow("bridge vendor under another driver name")
        << QStringList{"usb:ttyUSB3:10C4:usbserial_generic"} << "/dev/ttyUSB3";
    // The bridges are added in reverse order and ttyUSB0 is still expected, so the choice goes by
    // name and not by creation order.
    QTest::newRow("first bridge by name")
        << QStringList{"usb:ttyUSB1:10c4:cp210x", "usb:ttyUSB0:10c4:cp210x"} << "/dev/ttyUSB0";
    QTest::newRow("no ports at all") << QStringList{} << "";
}

void TestPortLookup::findsTheBridgeInSysfs()
{
    QFETCH(QStringList, ttys);
    QFETCH(QString, expected);
    FakeSysfs sysfs;
    // Each USB tty gets its own device directory (1-1, 1-2, ...), so their attribute files never
    // collide.
    int usbDevice = 1;
    for (const QString& tty : ttys) {
        const QStringList part = tty.split(QLatin1Char(':'));
        if (part[0] == QLatin1String("usb"))
            sysfs.addUsbTty(part[1], QStringLiteral("1-%1").arg(usbDevice++), part[2], QString(),
                            part[3]);
        else if (part[0] == QLatin1String("platform"))
            sysfs.addPlatformTty(part[1]);
        else
            sysfs.addVirtualTty(part[1]);
    }
    // An empty first argument sets no override. The device root /dev is prefixed to the tty name,
    // giving for example /dev/ttyUSB0.
    const PortLookupResult result =
        SysfsPortLookup(QString(), sysfs.root(), QStringLiteral("/dev")).findPort();
    QCOMPARE(result.status == PortLookupResult::Found, !expected.isEmpty());
    QCOMPARE(result.portName, expected);
}

void TestPortLookup::meterPortOverridesTheLookup()
{
    FakeSysfs sysfs;
    sysfs.addUsbTty(QStringLiteral("ttyUSB0"), QStringLiteral("1-1"), QStringLiteral("10c4"),
                    QString(), QStringLiteral("cp210x"));
    const PortLookupResult result =
        SysfsPortLookup(QStringLiteral("/tmp/meter-pty"), sysfs.root()).findPort();
    QCOMPARE(result.status, PortLookupResult::Found);
    QCOMPARE(result.portName, QStringLiteral("/tmp/meter-pty"));
}

void TestPortLookup::prefersTheBridgeWithTheSameSerialNumber()
{
    FakeSysfs sysfs;
    sysfs.addUsbTty(QStringLiteral("ttyUSB0"), QStringLiteral("1-1"), QStringLiteral("10c4"),
                    QStringLiteral("A1"), QStringLiteral("cp210x"));
    sysfs.addUsbTty(QStringLiteral("ttyUSB1"), QStringLiteral("1-2"), QStringLiteral("10c4"),
                    QStringLiteral("B2"), QStringLiteral("cp210x"));
    // One lookup is reused for every call. With no preferred serial, the first bridge by name wins
    // and reports A1. With B2 the call returns ttyUSB1, and an unknown serial falls back to
    // ttyUSB0.
    const SysfsPortLookup lookup(QString(), sysfs.root());
    QCOMPARE(lookup.findPort().portName, QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(lookup.findPort().serialNumber, QStringLiteral("A1"));
    QCOMPARE(lookup.findPort(QStringLiteral("B2")).portName, QStringLiteral("/dev/ttyUSB1"));
    QCOMPARE(lookup.findPort(QStringLiteral("gone")).portName, QStringLiteral("/dev/ttyUSB0"));
}

void TestPortLookup::deviceIdentityFollowsTheNode()
{
    // The name the port was opened at is a link, as METER_PORT may name one.
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("pts1"));
    const QString second = dir.filePath(QStringLiteral("pts2"));
    const QString name = dir.filePath(QStringLiteral("meter"));
    // Both nodes are created as empty files, so links to them resolve.
    for (const QString& node : {first, second}) {
        QFile file(node);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const SysfsPortLookup lookup(name);
    // Before any link exists the name does not resolve, and the identity is empty.
    QCOMPARE(lookup.deviceIdentity(name), QString());
    QVERIFY(QFile::link(first, name));
    const QString opened = lookup.deviceIdentity(name);
    QCOMPARE(opened, QFileInfo(first).canonicalFilePath());
    QVERIFY(QFile::remove(name));
    QVERIFY(QFile::link(second, name));
    QVERIFY(lookup.deviceIdentity(name) != opened);
    QVERIFY(QFile::remove(second));
    // With its target removed the link dangles, and the identity is empty again.
    QCOMPARE(lookup.deviceIdentity(name), QString());
}

// No application object is created, because these tests touch only files.
QTEST_APPLESS_MAIN(TestPortLookup)
#include "test_portlookup.moc"

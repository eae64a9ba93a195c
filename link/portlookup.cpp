/*
 * Finds the meter's bridge by reading sysfs. Unless a fixed port name was given, it lists the tty
 * class entries by name. For each entry it resolves the device link, compares the driver's name,
 * and walks up to the nearest directory with a USB vendor id to read the vendor and serial number.
 * The result is the first match, or the match whose serial equals the preferred one.
 * deviceIdentity resolves a path to its real node, which is how the watcher notices a device that
 * is gone or replaced.
 */
#include "portlookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace meterlink {
namespace {

const QString bridgeDriver = QStringLiteral("cp210x");
const QString bridgeVendor = QStringLiteral("10c4");

QString readAttribute(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Missing or unreadable attributes give an empty text; trimming drops the newline that sysfs
    // appends.
    return QString::fromLatin1(file.readAll()).trimmed();
}

struct Candidate
{
    QString name;
    QString serial;
};

// Whether the tty's device belongs to the bridge; fills in the USB serial number.
bool isBridge(const QString& ttyClassDir, Candidate& candidate)
{
    // Empty when the device link does not resolve; ttys with no device are skipped.
    const QString device = QFileInfo(ttyClassDir + QStringLiteral("/device")).canonicalFilePath();
    if (device.isEmpty())
        return false;
    bool matched =
        QFileInfo(QFileInfo(device + QStringLiteral("/driver")).canonicalFilePath()).fileName() ==
        bridgeDriver;
    // Walk up to the USB device that carries the vendor and serial number.
    for (QDir dir(device); !dir.isRoot(); dir.setPath(QFileInfo(dir.absolutePath()).path())) {
        const QString vendor = readAttribute(dir.filePath(QStringLiteral("idVendor")));
        if (vendor.isEmpty())
            continue;
        if (vendor.compare(bridgeVendor, Qt::CaseInsensitive) == 0)
            matched = true;
        candidate.serial = readAttribute(dir.filePath(QStringLiteral("serial")));
        break;
    }
    return matched;
}

} // namespace

SysfsPortLookup::SysfsPortLookup(QString meterPort, QString sysfsRoot, QString deviceRoot)
    : m_meterPort(std::move(meterPort)), m_sysfsRoot(std::move(sysfsRoot)),
      m_deviceRoot(std::move(deviceRoot))
{
}

PortLookupResult SysfsPortLookup::findPort() const
{
    return findPort(QString());
}

PortLookupResult SysfsPortLookup::findPort(const QString& preferredSerial) const
{
    PortLookupResult result;
    // A fixed port is returned unchecked and without a serial number.
    if (!m_meterPort.isEmpty()) {
        result.status = PortLookupResult::Found;
        result.portName = m_meterPort;
        return result;
    }
    const QDir ttys(m_sysfsRoot + QStringLiteral("/class/tty"));
    if (!ttys.exists())
        return result;
    const QStringList names =
        ttys.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& name : names) {
        Candidate candidate{name, QString()};
        if (!isBridge(ttys.filePath(name), candidate))
            continue;
        const bool first = result.status != PortLookupResult::Found;
        const bool preferred = !preferredSerial.isEmpty() && candidate.serial == preferredSerial;
        // The first match is kept until a later match has the preferred serial. Example:
        // preferring "B", with ttyUSB0 serial "A" and ttyUSB1 serial "B", the result is ttyUSB1.
        if (first || preferred) {
            result.status = PortLookupResult::Found;
            result.portName = m_deviceRoot + QLatin1Char('/') + name;
            result.serialNumber = candidate.serial;
        }
        if (preferred)
            break;
    }
    return result;
}

QString SysfsPortLookup::deviceIdentity(const QString& portName) const
{
    const QFileInfo node(portName);
    // A missing node gives an empty text, which the watcher reads as the device being gone.
    return node.exists() ? node.canonicalFilePath() : QString();
}

} // namespace meterlink

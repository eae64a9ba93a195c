/*
 * Picks the meter's port on Windows. A configured name wins outright; otherwise the registry
 * lookup's status maps onto PortLookupResult, and a found number becomes a name such as COM5.
 */
#include "registryportlookup.h"

#include "registrylookup_win.h"

namespace meterlink {

RegistryPortLookup::RegistryPortLookup(QString meterPort) : m_meterPort(std::move(meterPort)) {}

QString RegistryPortLookup::deviceIdentity(const QString& portName) const
{
    if (!m_meterPort.isEmpty()) {
        QString device = portName;
        // A name like \\.\COM12 is cut down to COM12, the form QueryDosDevice knows.
        if (device.startsWith(QLatin1String("\\\\.\\")))
            device.remove(0, 4);
        return dosDeviceExists(device.toLocal8Bit().constData()) ? portName : QString();
    }
    const PortLookupResult found = findPort();
    // Without a configured port, the name counts only while the registry still lists this same
    // port.
    return found.status == PortLookupResult::Found && found.portName == portName ? portName
                                                                                 : QString();
}

PortLookupResult RegistryPortLookup::findPort() const
{
    if (!m_meterPort.isEmpty())
        return {PortLookupResult::Found, m_meterPort, QString()};
    const RegistryLookup lookup = lookupSerialcommRegistry();
    PortLookupResult result;
    switch (lookup.status) {
    case RegistryLookup::Found:
        result.status = PortLookupResult::Found;
        result.portName = QStringLiteral("COM%1").arg(lookup.comPort);
        break;
    case RegistryLookup::KeyNotReadable:
        result.status = PortLookupResult::LookupFailed;
        break;
    case RegistryLookup::NoValue:
        result.status = PortLookupResult::NoPort;
        break;
    }
    return result;
}

} // namespace meterlink

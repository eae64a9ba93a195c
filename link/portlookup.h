#pragma once

#include <QString>

namespace meterlink {

struct PortLookupResult
{
    enum Status {
        Found,
        NoPort,       // no port of the meter's bridge is known to the system
        LookupFailed, // the system's list of serial ports cannot be read
    } status = NoPort;
    QString portName;     // what the serial control opens: "/dev/ttyUSB0", "COM3"
    QString serialNumber; // the bridge's USB serial number, where it has one
};

// Finds the serial port of the meter's USB-serial bridge.
class PortLookup
{
public:
    virtual ~PortLookup() = default;
    virtual PortLookupResult findPort() const = 0;
    // Like findPort, but prefers the bridge with this USB serial number where
    // the lookup can tell bridges apart; an empty serial prefers none.
    virtual PortLookupResult findPort(const QString& preferredSerial) const
    {
        Q_UNUSED(preferredSerial);
        return findPort();
    }
    // What the port name leads to now: the same text for as long as the same
    // device is there, another when the name now leads to another device, and
    // an empty text when there is none.
    virtual QString deviceIdentity(const QString& portName) const = 0;
};

// On Linux: the port named by the environment variable METER_PORT when it is
// set (bridges of other makes, the simulated meter); otherwise the first tty,
// by name, whose device is driven by the bridge's driver (cp210x) or sits on a
// USB device of the bridge's vendor (10C4), read from sysfs directly.
class SysfsPortLookup : public PortLookup
{
public:
    // meterPort: the value of METER_PORT, empty when unset. sysfsRoot and
    // deviceRoot are "/sys" and "/dev" outside tests.
    SysfsPortLookup(QString meterPort, QString sysfsRoot = QStringLiteral("/sys"),
                    QString deviceRoot = QStringLiteral("/dev"));

    PortLookupResult findPort() const override;
    PortLookupResult findPort(const QString& preferredSerial) const override;
    // The device node the path resolves to, links followed.
    QString deviceIdentity(const QString& portName) const override;

private:
    QString m_meterPort;
    QString m_sysfsRoot;
    QString m_deviceRoot;
};

} // namespace meterlink

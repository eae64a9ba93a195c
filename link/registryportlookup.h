#pragma once

#include "portlookup.h"

namespace meterlink {

// On Windows: the port named by METER_PORT when it is set ("COM7"); otherwise
// the port the bridge's driver lists in the registry.
class RegistryPortLookup : public PortLookup
{
public:
    // meterPort: the value of METER_PORT, empty when unset.
    explicit RegistryPortLookup(QString meterPort = QString());

    using PortLookup::findPort;
    PortLookupResult findPort() const override;
    // The port name while the bridge's driver still lists it, or, for the
    // port METER_PORT names, while the system knows a device of that name.
    QString deviceIdentity(const QString& portName) const override;

private:
    QString m_meterPort;
};

} // namespace meterlink

#include "portwatcher.h"

#include "meterlink.h"

namespace meterlink {

PortWatcher::PortWatcher(MeterLink& link, const PortLookup& lookup, const PortLookupResult& found,
                         QObject* parent)
    : QObject(parent), m_link(link), m_lookup(lookup), m_preferredSerial(found.serialNumber)
{
    m_timer.setInterval(checkInterval);
    // On whole seconds, with the window's other once-a-second timers, so
    // that watching costs no wake-up of its own.
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &PortWatcher::tick);
    connect(&m_link, &MeterLink::portFailed, this, &PortWatcher::portFailed);
    watch(found.portName);
    m_timer.start();
}

void PortWatcher::stop()
{
    m_timer.stop();
    m_state = State::Stopped;
}

void PortWatcher::tick()
{
    switch (m_state) {
    case State::Watching:
        if (!deviceUnchanged())
            portFailed();
        break;
    case State::Searching: {
        const PortLookupResult found = m_lookup.findPort(m_preferredSerial);
        if (found.status != PortLookupResult::Found ||
            m_lookup.deviceIdentity(found.portName).isEmpty())
            break;
        if (!m_link.reopen(found.portName))
            break;
        if (!found.serialNumber.isEmpty())
            m_preferredSerial = found.serialNumber;
        watch(found.portName);
        break;
    }
    case State::Stopped:
        break;
    }
}

void PortWatcher::watch(const QString& portName)
{
    m_portName = portName;
    m_device = m_lookup.deviceIdentity(portName);
    m_state = State::Watching;
}

void PortWatcher::portFailed()
{
    if (m_state != State::Watching)
        return;
    m_link.closeFailedPort();
    m_state = State::Searching;
}

// A device that has gone, or a name that now leads to another device (a link
// replaced while the port was open), means the open port is dead.
bool PortWatcher::deviceUnchanged() const
{
    const QString device = m_lookup.deviceIdentity(m_portName);
    return !device.isEmpty() && device == m_device;
}

} // namespace meterlink

#pragma once

#include "portlookup.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace meterlink {

class MeterLink;

// Keeps the link alive across unplugging: while the port is open it asks the
// port lookup once a second whether the device it was opened at is still
// there, and listens for the port's failure; a failed port is closed and the
// bridge is then looked for once a second, preferring the same device, and
// reopened into synchronisation. Samples and the display are never touched,
// so the next frames simply arrive. Runs on the user-interface thread.
class PortWatcher : public QObject
{
    Q_OBJECT
public:
    static constexpr int checkInterval = 1000; // ms

    enum class State {
        Watching,  // the port is open and in use
        Searching, // the port failed and is closed; the bridge is being looked for
        Stopped,   // the link has shut down; nothing is watched
    };

    // found: what the start-up lookup found and the link opened. Starts
    // watching at once; the port must be open. The objects are not owned and
    // must outlive the watcher.
    PortWatcher(MeterLink& link, const PortLookup& lookup, const PortLookupResult& found,
                QObject* parent = nullptr);

    State state() const { return m_state; }
    // The bridge's USB serial number the search prefers; empty for none.
    QString preferredSerial() const { return m_preferredSerial; }

    // Stops watching, for the program's end before the link shuts down.
    void stop();

    // The handler of the 1000 ms timer; tests may call it instead of waiting.
    void tick();

private:
    void watch(const QString& portName);
    void portFailed();
    bool deviceUnchanged() const;

    MeterLink& m_link;
    const PortLookup& m_lookup;
    QString m_preferredSerial;
    QString m_portName; // the name the port was opened at
    QString m_device;   // what the lookup said that name led to then
    State m_state = State::Watching;
    QTimer m_timer;
};

} // namespace meterlink

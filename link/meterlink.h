#pragma once

#include "meterframe.h"
#include "receiveloop.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>

namespace meterlink {

class PortLookup;
class PortWatcher;
class ReceiverThread;
class SerialControl;
struct PortLookupResult;

// The serial link to the meter for the whole run: owns the port, reads it on
// a receiver thread of its own that finds the frames in its byte stream by
// timing (ReceiveLoop), emits each frame on the thread that made the link,
// runs the off-line watchdog, sends key commands, keeps the port open across
// unplugging (PortWatcher) and closes it at the end. It knows nothing of what
// becomes of a frame.
class MeterLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int timerOfflineInterval = 4000; // ms

    explicit MeterLink(std::unique_ptr<SerialControl> port, QObject* parent = nullptr);
    ~MeterLink() override;

    // Opens the port and starts synchronising. On failure the link stays
    // closed and port().errorString() says why.
    bool start(const QString& portName);

    // Keeps the port the lookup found open across unplugging: a port that
    // fails is closed and the bridge looked for and reopened. Call after start.
    void watch(const PortLookup& lookup, const PortLookupResult& found);

    // Whether frames are taken at all. While not (the store is full) nothing
    // is read from the port, and the watchdog runs out.
    void setAccepting(bool accepting);

    // Presses one of the meter's keys: AA BB code, at once; nothing when the
    // port is closed.
    void sendKey(std::uint8_t keyCode);

    // Stops reading the port and watching it, for the program's end: the
    // frames the receiver took until now are delivered before it returns;
    // the port stays open until shutdown.
    void stopReceiving();

    // Closes the port and stops watching it; it is never opened again.
    void shutdown();

    // Closes a port that stopped working (read error, device gone). The bytes
    // waiting are lost; the off-line watchdog runs on, so "OFF" "LINE" appears
    // 4 s after the last frame.
    void closeFailedPort();

    // Opens the port again after closeFailedPort and starts synchronising;
    // always fails after shutdown.
    bool reopen(const QString& portName);

    // As the receiver thread last told it; Closed at once when closed here.
    LinkState state() const { return m_state; }
    const SerialControl& port() const { return *m_port; }
    // The name the open port was opened at; empty while it is closed.
    QString portName() const { return m_portName; }
    PortWatcher* watcher() const { return m_watcher.get(); }
    bool isOfflineArmed() const { return m_timerOffline.isActive(); }
    // Frames that could not be proven whole since the link was made: bytes
    // enough for them came in and were thrown away (FrameSynchroniser).
    int unprovenFrames() const { return m_unprovenFrames; }

    // The handler of the watchdog; tests may call it instead of waiting.
    void timerOfflineTick();

signals:
    // One whole frame of the meter, in the order received; wallMs is the PC's
    // clock (ms since 1970 UTC) when its last byte came in.
    void frameReceived(const meterlink::MeterReading& reading, qint64 wallMs);
    // No frame for timerOfflineInterval since the last one.
    void offline();
    void stateChanged(meterlink::LinkState state);
    // The open port stopped working (read error, device gone).
    void portFailed();
    // More frames could not be proven whole: `total` since the link was made.
    // In order with the frames: those received before were sent before.
    void framesUnproven(int total);

private:
    void frameFromReceiver(const MeterReading& reading, qint64 wallMs);
    void setState(LinkState state);
    void stopReceiver();

    std::unique_ptr<SerialControl> m_port;
    std::unique_ptr<PortWatcher> m_watcher;
    std::unique_ptr<ReceiverThread> m_receiver;
    QTimer m_timerOffline; // Timer_offline: the off-line watchdog
    LinkState m_state = LinkState::Closed;
    QString m_portName;
    bool m_accepting = true;
    int m_unprovenFrames = 0;
    bool m_shutDown = false; // after shutdown the port is never opened again
};

} // namespace meterlink

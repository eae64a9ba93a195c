#pragma once

#include "framesynchroniser.h"
#include "meterframe.h"

#include <QBasicTimer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>

namespace meterlink {

class PortLookup;
class PortWatcher;
class SerialControl;
struct PortLookupResult;

enum class LinkState { Closed, Synchronising, Receiving };

// The serial link to the meter for the whole run: owns the port, finds the
// frames in its byte stream by timing (FrameSynchroniser), emits each frame,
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

    // Hands the link back to synchronisation after the receiver was busy (a
    // dialog, a file, a print): the burst in progress is thrown away and the
    // next frame after a quiet gap is taken. Callable in any state.
    void resyncReception();

    // Whether frames are taken at all. While not (the store is full) nothing
    // is read from the port, and the watchdog runs out.
    void setAccepting(bool accepting);

    // Presses one of the meter's keys: AA BB code, at once; nothing when the
    // port is closed.
    void sendKey(std::uint8_t keyCode);

    // Closes the port and stops watching it; it is never opened again.
    void shutdown();

    // Closes a port that stopped working (read error, device gone). The bytes
    // waiting are lost; the off-line watchdog runs on, so "OFF" "LINE" appears
    // 4 s after the last frame.
    void closeFailedPort();

    // Opens the port again after closeFailedPort and starts synchronising;
    // always fails after shutdown.
    bool reopen(const QString& portName);

    LinkState state() const;
    const SerialControl& port() const { return *m_port; }
    PortWatcher* watcher() const { return m_watcher.get(); }
    bool isOfflineArmed() const { return m_timerOffline.isActive(); }

    // The handler of the watchdog; tests may call it instead of waiting.
    void timerOfflineTick();

protected:
    void timerEvent(QTimerEvent* event) override;

signals:
    // One whole frame of the meter, in the order received.
    void frameReceived(const meterlink::MeterFrame& frame);
    // No frame for timerOfflineInterval since the last one.
    void offline();
    void stateChanged(meterlink::LinkState state);

private:
    std::int64_t now() const { return m_clock.elapsed(); }
    void bytesArrived();
    void lookAtTheLine();
    void takeFrame();
    void schedule();
    void stateMayHaveChanged();

    std::unique_ptr<SerialControl> m_port;
    std::unique_ptr<PortWatcher> m_watcher;
    FrameSynchroniser m_sync;
    QByteArray m_burst; // the bytes of the burst in progress that may be a frame
    QElapsedTimer m_clock;
    // TimerCheck, which only delivers time to the synchroniser: a heartbeat
    // while frames are taken, and a look when the burst in progress is due.
    QBasicTimer m_heartbeat;
    QBasicTimer m_deadline;
    std::int64_t m_armedDeadline = -1;
    QTimer m_timerOffline; // Timer_offline: the off-line watchdog
    LinkState m_state = LinkState::Closed;
    bool m_shutDown = false; // after shutdown the port is never opened again
};

} // namespace meterlink

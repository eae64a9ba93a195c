#pragma once

#include "meterframe.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace model {
class SampleStore;
}

namespace meterlink {

class SerialControl;

// The consumers of an accepted frame, called in this order inside one receive
// event: showFrame, (the store appends the sample), showExtremes, graphnewdata.
// showOffline is called when no frame was accepted for 4 s.
class FrameConsumer
{
public:
    virtual ~FrameConsumer() = default;
    virtual void showFrame(const MeterFrame& frame) = 0;
    // The store holds the new sample.
    virtual void showExtremes() = 0;
    virtual void graphnewdata() = 0;
    virtual void showOffline() = 0;
};

enum class LinkState { Closed, Synchronising, Receiving };

// Owns the serial link for the whole run: opens the port, falls in step with
// the frame stream by timing, turns each accepted frame into a stored sample
// and its displays, runs the off-line watchdog, and closes the port.
class Acquisition : public QObject
{
    Q_OBJECT
public:
    static constexpr int timerCheckInterval = 50;     // ms
    static constexpr int timerOfflineInterval = 4000; // ms
    // The longest time the 40 bytes of one frame take to arrive, in ms: a
    // frame is one burst of about 42 ms at 9600 baud. Forty bytes that took
    // longer span a pause, so they are the rest of a cut burst and the start
    // of the next frame.
    static constexpr qint64 frameSpanLimit = 100;

    Acquisition(SerialControl& port, model::SampleStore& store, QObject* parent = nullptr);
    ~Acquisition() override;

    // Attaches the consumers of frames; nullptr detaches them. Not owned.
    void setConsumer(FrameConsumer* consumer) { m_consumer = consumer; }

    // Opens the port and starts synchronising. On failure the link stays
    // closed and the port's error says why.
    bool start(const QString& portName);

    // Hands the link back to synchronisation: threshold 0, TimerCheck on.
    // Callable in any state; discards nothing itself.
    void resyncReception();

    // Closes the port if it is open.
    void shutdown();

    // Closes a port that stopped working (read error, device gone). The bytes
    // waiting are lost; the store, the consumers and the off-line watchdog are
    // left alone, so "OFF" "LINE" appears 4 s after the last accepted frame.
    void closeFailedPort();

    // Opens the port again after closeFailedPort and starts synchronising;
    // the store and the watchdog are left alone. On failure, and always after
    // shutdown, the link stays closed.
    bool reopen(const QString& portName);

    LinkState state() const;
    const SerialControl& port() const { return m_port; }
    bool isOfflineArmed() const { return m_timerOffline.isActive(); }

    // The handlers of the two timers and of the port's events. The timers call
    // them; tests may call them directly instead of waiting.
    void timerCheckTick();
    void timerOfflineTick();
    void handleCommEvent(int commEvent);

private:
    SerialControl& m_port;
    model::SampleStore& m_store;
    bool m_shutDown = false; // after shutdown the port is never opened again
    FrameConsumer* m_consumer = nullptr;
    QTimer m_timerCheck;   // TimerCheck: frame synchronisation
    QTimer m_timerOffline; // Timer_offline: the off-line watchdog
};

} // namespace meterlink

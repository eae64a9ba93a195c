#pragma once

#include "receiveloop.h"

#include <QThread>

#include <cstdint>
#include <mutex>

namespace meterlink {

class SerialControl;

// The thread that reads an open port: it runs the ReceiveLoop until the port
// fails or stop() is called. What it finds reaches the thread that made it
// through queued signals; commands from that thread wait for the loop's next
// turn, which wake() brings at once.
class ReceiverThread : public QThread
{
    Q_OBJECT
public:
    // The port must be open, and stay open until the thread has stopped.
    ReceiverThread(SerialControl& port, bool accepting, QObject* parent = nullptr);
    // Stops the thread as stop() does, unless it was stopped before.
    ~ReceiverThread() override;

    // Any thread: take frames or not.
    void requestAccepting(bool accepting);
    // Ends the loop and waits for the thread to finish.
    void stop();

signals:
    // A whole frame; wallMs is the PC's clock when its last byte came in.
    void frameReceived(const meterlink::MeterReading& reading, qint64 wallMs);
    void stateChanged(meterlink::LinkState state);
    // More frames could not be proven whole (FrameSynchroniser): `frames` of them.
    void framesUnproven(int frames);
    // The port stopped working; the thread has ended.
    void portFailed();

protected:
    void run() override;

private:
    class Relay;

    SerialControl& m_port;
    std::mutex m_mutex; // guards the requests below
    bool m_stop = false;
    bool m_accepting;
};

} // namespace meterlink

/*
 * Runs ReceiveLoop on its own thread, with a Relay that turns the loop's Listener calls into the
 * thread's signals for receivers on other threads. Requests from other threads are stored under
 * m_mutex, and then wake() ends the loop's wait. run() copies them under the lock before each
 * step, so the loop itself is touched only on this thread.
 */
#include "receiverthread.h"

#include "serialcontrol.h"
#include "systemreceiveclock.h"

namespace meterlink {

class ReceiverThread::Relay : public ReceiveLoop::Listener
{
public:
    explicit Relay(ReceiverThread& thread) : m_thread(thread) {}

    // The raw bytes are not passed on; only the reading and its wall time leave the thread, and
    // burstDiscarded keeps the empty default.
    void frameTaken(const QByteArray&, const MeterReading& reading, std::int64_t wallMs) override
    {
        emit m_thread.frameReceived(reading, qint64(wallMs));
    }
    void framesUnproven(int frames, std::int64_t, std::int64_t) override
    {
        emit m_thread.framesUnproven(frames);
    }
    void stateChanged(LinkState state) override { emit m_thread.stateChanged(state); }
    void portFailed() override { emit m_thread.portFailed(); }

private:
    ReceiverThread& m_thread;
};

ReceiverThread::ReceiverThread(SerialControl& port, bool accepting, QObject* parent)
    : QThread(parent), m_port(port), m_accepting(accepting)
{
    setObjectName(QStringLiteral("meter receiver"));
}

ReceiverThread::~ReceiverThread()
{
    bool stopped;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Read under the lock so a stop() already made from another thread is not repeated on a
        // port that may be gone.
        stopped = m_stop;
    }
    // Once stopped the port may be gone: it is not woken again.
    if (!stopped)
        stop();
}

void ReceiverThread::requestAccepting(bool accepting)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_accepting = accepting;
    }
    m_port.wake();
}

void ReceiverThread::stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    // The wake ends a wait that may have no deadline, so wait() does not hang until input arrives.
    m_port.wake();
    wait();
}

void ReceiverThread::run()
{
    SystemReceiveClock clock; // made here: it reads this thread's statistics
    Relay relay(*this);
    ReceiveLoop loop(m_port, clock, relay);
    bool accepting;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        accepting = m_accepting;
    }
    // Accepting is set before start(), so the first wait already watches or ignores input as
    // requested.
    loop.setAccepting(accepting);
    loop.start();
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                return;
            accepting = m_accepting;
        }
        // setAccepting returns at once when nothing changed, so calling it on every turn does no
        // work in the steady state.
        loop.setAccepting(accepting);
        if (!loop.step())
            return;
    }
}

} // namespace meterlink

#include "signalbridge.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <csignal>
#include <windows.h>

namespace {

// The session-end messages of the program's windows.
class SessionEndFilter : public QAbstractNativeEventFilter
{
public:
    explicit SessionEndFilter(SignalBridge& bridge) : m_bridge(bridge) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        switch (msg->message) {
        case WM_QUERYENDSESSION:
            // Nothing is asked: nobody can answer during a shutdown.
            *result = TRUE;
            return true;
        case WM_ENDSESSION:
            if (msg->wParam && !m_ended) {
                m_ended = true;
                emit m_bridge.terminationRequested(SIGTERM);
            }
            *result = 0;
            return true;
        default:
            return false;
        }
    }

private:
    SignalBridge& m_bridge;
    bool m_ended = false;
};

} // namespace

SignalBridge::SignalBridge(QObject* parent) : QObject(parent)
{
    m_sessionEnd = std::make_unique<SessionEndFilter>(*this);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(m_sessionEnd.get());
}

SignalBridge::~SignalBridge()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(m_sessionEnd.get());
}

// No pipe on Windows: the session's end comes as a window message.
void SignalBridge::readPipe() {}

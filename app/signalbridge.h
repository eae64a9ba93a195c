#pragma once

#include <QObject>

#include <memory>

class QAbstractNativeEventFilter;
class QSocketNotifier;

// Turns the signals that ask a program to end (SIGTERM from a logout or a
// shutdown, SIGHUP when its terminal goes, SIGINT from Ctrl+C) into a Qt
// signal delivered on the UI thread. The handler only writes the signal's
// number into a pipe (the self-pipe); a socket notifier on the other end
// emits terminationRequested from the event loop, so a signal that arrives
// before any event loop runs is delivered by the first one. A signal that was
// ignored when the bridge was made (nohup, a background job) stays ignored.
// SIGXFSZ is ignored as well, so that a file size limit fails a write with an
// error instead of ending the program. At most one bridge exists at a time;
// its destruction puts the former dispositions back.
// On Windows, where no such signals come, the end of the user's session does
// the same: WM_QUERYENDSESSION is agreed to at once, and WM_ENDSESSION emits
// terminationRequested(SIGTERM) before the handler returns, since the system
// may end the process right after it.
class SignalBridge : public QObject
{
    Q_OBJECT
public:
    explicit SignalBridge(QObject* parent = nullptr);
    ~SignalBridge() override;
    SignalBridge(const SignalBridge&) = delete;
    SignalBridge& operator=(const SignalBridge&) = delete;

signals:
    void terminationRequested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
    std::unique_ptr<QAbstractNativeEventFilter> m_sessionEnd;
};

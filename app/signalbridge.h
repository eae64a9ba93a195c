#pragma once

#include <QObject>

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
// its destruction puts the former dispositions back. A no-op where the system
// has no such signals.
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
};

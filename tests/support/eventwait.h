#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

// Waiting the way the program waits: the event loop runs without a break.
// QTest::qWait and the QTRY macros sleep in 10 ms steps between batches of
// events, so the serial link would see bytes up to 10 ms late; where timing
// matters, tests wait with these instead.
namespace eventwait {

inline void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until done() holds (checked every 20 ms) or timeoutMs
// have passed; returns whether it holds.
inline bool runUntil(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    bool held = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        held = done();
        if (held || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(20);
    loop.exec();
    return held;
}

} // namespace eventwait

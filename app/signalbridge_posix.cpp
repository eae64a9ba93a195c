/*
 * Turns ending signals into the bridge's Qt signal through a self-pipe. The handler only writes
 * the signal's number into the pipe; a socket notifier on the read end calls readPipe from the
 * event loop, which emits terminationRequested per byte. The constructor saves each former
 * disposition in file-level arrays, the only state the handler and destructor share, and the
 * destructor restores them and closes the pipe.
 */
#include "signalbridge.h"

#include <QAbstractNativeEventFilter>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> endingSignals{SIGTERM, SIGHUP, SIGINT};

// The pipe and the dispositions in force before the bridge: the handler can
// reach nothing else.
int pipeEnds[2] = {-1, -1};
// One slot per ending signal plus a last one for SIGXFSZ, which is ignored rather than handled.
struct sigaction formerActions[endingSignals.size() + 1];
// Whether each disposition was replaced and must be put back.
bool taken[endingSignals.size() + 1];

extern "C" void onEndingSignal(int signalNumber)
{
    // write may change errno, and the interrupted code may be about to read it.
    const int savedErrno = errno;
    // The number is passed as one byte; the signal numbers in use fit in it.
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request to end; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

SignalBridge::SignalBridge(QObject* parent) : QObject(parent)
{
    Q_ASSERT(pipeEnds[0] < 0);
    // Non-blocking ends so the handler's write never blocks and readPipe's loop stops once the
    // pipe is empty; if the pipe cannot be made, no handler is installed and the bridge stays
    // silent.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalBridge::readPipe);

    struct sigaction action
    {
    };
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupts instead of failing them.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < endingSignals.size(); ++i) {
        struct sigaction former
        {
        };
        ::sigaction(endingSignals[i], nullptr, &former);
        // A signal ignored already keeps its disposition and is not restored later.
        taken[i] = former.sa_handler != SIG_IGN;
        if (taken[i])
            ::sigaction(endingSignals[i], &action, &formerActions[i]);
    }
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    const std::size_t last = endingSignals.size();
    taken[last] = ::sigaction(SIGXFSZ, &ignore, &formerActions[last]) == 0;
}

SignalBridge::~SignalBridge()
{
    // Nothing was installed when the pipe could not be made.
    if (pipeEnds[0] < 0)
        return;
    for (std::size_t i = 0; i < endingSignals.size(); ++i) {
        if (taken[i])
            ::sigaction(endingSignals[i], &formerActions[i], nullptr);
    }
    const std::size_t last = endingSignals.size();
    if (taken[last])
        ::sigaction(SIGXFSZ, &formerActions[last], nullptr);
    // The notifier goes before its descriptor is closed.
    delete m_notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    // The ends are reset so a later bridge passes the constructor's assertion.
    pipeEnds[0] = pipeEnds[1] = -1;
}

void SignalBridge::readPipe()
{
    unsigned char byte = 0;
    // Every byte waiting is read in one call, so several signals give one emission each.
    while (::read(pipeEnds[0], &byte, 1) == 1)
        emit terminationRequested(int(byte));
}

// Real signals raised in the test's own process reach the bridge.
#include "signalbridge.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

namespace {

struct sigaction disposition(int signalNumber)
{
    struct sigaction current
    {
    };
    ::sigaction(signalNumber, nullptr, &current);
    return current;
}

extern "C" void countingHandler(int) {}

} // namespace

class TestSignalBridge : public QObject
{
    Q_OBJECT
private slots:
    void endingSignalArrivesThroughTheEventLoop_data();
    void endingSignalArrivesThroughTheEventLoop();
    void signalIgnoredBeforeStaysIgnored();
    void fileSizeLimitFailsWritesInsteadOfEndingTheProgram();
    void formerDispositionsComeBack();
};

void TestSignalBridge::endingSignalArrivesThroughTheEventLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM: logout, shutdown, kill") << int(SIGTERM);
    QTest::newRow("SIGHUP: the terminal went away") << int(SIGHUP);
    QTest::newRow("SIGINT: Ctrl+C") << int(SIGINT);
}

void TestSignalBridge::endingSignalArrivesThroughTheEventLoop()
{
    QFETCH(int, signalNumber);
    SignalBridge bridge;
    QSignalSpy requested(&bridge, &SignalBridge::terminationRequested);
    QCOMPARE(::raise(signalNumber), 0);
    // Never from inside the handler: only the event loop delivers it.
    QCOMPARE(requested.size(), 0);
    QTRY_COMPARE(requested.size(), 1);
    QCOMPARE(requested.first().first().toInt(), signalNumber);
}

void TestSignalBridge::signalIgnoredBeforeStaysIgnored()
{
    const auto former = std::signal(SIGHUP, SIG_IGN);
    {
        SignalBridge bridge;
        QSignalSpy requested(&bridge, &SignalBridge::terminationRequested);
        QCOMPARE(::raise(SIGHUP), 0);
        QTest::qWait(100);
        QCOMPARE(requested.size(), 0);
        QVERIFY(disposition(SIGHUP).sa_handler == SIG_IGN);
    }
    std::signal(SIGHUP, former);
}

void TestSignalBridge::fileSizeLimitFailsWritesInsteadOfEndingTheProgram()
{
    QVERIFY(disposition(SIGXFSZ).sa_handler == SIG_DFL);
    {
        SignalBridge bridge;
        QVERIFY(disposition(SIGXFSZ).sa_handler == SIG_IGN);
    }
    QVERIFY(disposition(SIGXFSZ).sa_handler == SIG_DFL);
}

void TestSignalBridge::formerDispositionsComeBack()
{
    const auto former = std::signal(SIGTERM, countingHandler);
    const auto formerInterrupt = disposition(SIGINT).sa_handler;
    {
        SignalBridge bridge;
        QVERIFY(disposition(SIGTERM).sa_handler != countingHandler);
    }
    QVERIFY(disposition(SIGTERM).sa_handler == countingHandler);
    QVERIFY(disposition(SIGINT).sa_handler == formerInterrupt);
    std::signal(SIGTERM, former);
}

QTEST_GUILESS_MAIN(TestSignalBridge)
#include "test_signalbridge.moc"

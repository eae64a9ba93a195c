#include "messagesink.h"
#include "meterlink.h"
#include "portlookup.h"
#include "recordingsink.h"
#include "simulatedmeter.h"
#include "startup.h"
#include "systemserialcontrol.h"
#include "texts.h"

#include <QtTest>

#include <memory>

using namespace meterlink;

namespace {

// A port lookup that answers what the test says, as the system's would.
class GivenLookup : public PortLookup
{
public:
    explicit GivenLookup(PortLookupResult result) : m_result(std::move(result)) {}
    PortLookupResult findPort() const override { return m_result; }
    QString deviceIdentity(const QString& portName) const override { return portName; }

private:
    PortLookupResult m_result;
};

PortLookupResult lookupResult(PortLookupResult::Status status, const QString& name = QString())
{
    PortLookupResult result;
    result.status = status;
    result.portName = name;
    return result;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void failedStartShowsItsMessage_data();
    void failedStartShowsItsMessage();
    void foundPortIsOpenedAndSynchronises();
};

void TestStartup::failedStartShowsItsMessage_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");
    QTest::newRow("no port of the bridge")
        << int(PortLookupResult::NoPort) << QString() << lang::text(lang::TXT_NO_COM_PORT);
    QTest::newRow("port list not readable")
        << int(PortLookupResult::LookupFailed) << QString() << lang::text(lang::TXT_REGISTRY_ERROR);
    QTest::newRow("port cannot be opened")
        << int(PortLookupResult::Found) << "/nonexistent/ttyUSB9"
        << lang::text(lang::TXT_PORT_OPEN_ERROR).section(QLatin1String("%1"), 0, 0) +
               "/nonexistent/ttyUSB9";
}

void TestStartup::failedStartShowsItsMessage()
{
    QFETCH(int, status);
    QFETCH(QString, port);
    QFETCH(QString, message);
    MeterLink link(makeSystemSerialControl());
    RecordingSink messages;
    const GivenLookup lookup(lookupResult(PortLookupResult::Status(status), port));
    QVERIFY(!startLink(lookup, link, messages));
    QCOMPARE(messages.titles, QStringList{lang::text(lang::TXT_MSG_TITLE)});
    QVERIFY2(messages.texts.value(0).startsWith(message), qPrintable(messages.texts.value(0)));
    QCOMPARE(link.state(), LinkState::Closed);
    QVERIFY(!link.watcher());
}

void TestStartup::foundPortIsOpenedAndSynchronises()
{
    SimulatedMeter meter({"--interval-ms", "200"});
    MeterLink link(makeSystemSerialControl());
    QSignalSpy frames(&link, &MeterLink::frameReceived);
    RecordingSink messages;
    const GivenLookup lookup(lookupResult(PortLookupResult::Found, meter.portName()));
    QVERIFY(startLink(lookup, link, messages));
    QVERIFY(messages.texts.isEmpty());
    QCOMPARE(link.state(), LinkState::Synchronising);
    QVERIFY(link.watcher());
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() > 0, 5000);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"

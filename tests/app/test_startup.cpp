/*
 * Drives startLink with a PortLookup whose answer each test sets. A failed lookup or open produces
 * one message under the program's title and leaves the link Closed with no watcher. A port found
 * on the simulated meter leaves the link Synchronising and delivering frames. A free
 * pseudo-terminal leaves canonical mode while the link holds it and gets its settings back after
 * shutdown. One that is another session's controlling terminal is refused with a message and left
 * untouched. Each test builds its own MeterLink over the system serial control, so no state passes
 * between tests.
 */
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

#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace meterlink;

namespace {

// A port lookup that answers what the test says, as the system's would.
class GivenLookup : public PortLookup
{
public:
    // Answers every findPort with the stored result; deviceIdentity hands back the port name
    // itself, so the name is the identity.
    explicit GivenLookup(PortLookupResult result) : m_result(std::move(result)) {}
    PortLookupResult findPort() const override { return m_result; }
    QString deviceIdentity(const QString& portName) const override { return portName; }

private:
    PortLookupResult m_result;
};

// Only status and port name are set; every other field keeps its default.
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
    void otherProgramsTerminalsAreLeftAsTheyWere();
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
    // The expected text is the open-error text up to its %1, followed by the port name. The test
    // only checks that the shown message starts with it, so whatever the text adds after the name
    // is not compared.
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
    // value(0) gives an empty string when nothing was recorded, so a missing message fails here
    // and prints an empty text instead of indexing out of range.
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
    // startLink opens the found port at once and reports no message. Synchronising means the link
    // is waiting to lock onto frames; the 5000 ms allow many of the meter's 200 ms frames to
    // arrive.
    QVERIFY(startLink(lookup, link, messages));
    QVERIFY(messages.texts.isEmpty());
    QCOMPARE(link.state(), LinkState::Synchronising);
    QVERIFY(link.watcher());
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() > 0, 5000);
}

namespace {

// A pseudo-terminal whose other end the test holds, as a terminal window does.
struct Terminal
{
    Terminal()
    {
        // O_NOCTTY keeps the test process from taking the pseudo-terminal as its own controlling
        // terminal. If any step fails, name stays empty, which each test checks first.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            name = QString::fromLocal8Bit(::ptsname(master));
    }
    ~Terminal() { ::close(master); }
    // The settings as a shell leaves them, read through the terminal itself.
    termios settings() const
    {
        termios tio{};
        // The slave is opened by name on each call, so it reports what the line holds now, as set
        // by whoever else has it open.
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_NOCTTY);
        ::tcgetattr(fd, &tio);
        ::close(fd);
        return tio;
    }
    int master = -1;
    QString name;
};

// Field 7 of the process's record, after its bracketed name.
bool hasControllingTerminal(pid_t process)
{
    // The name in field 2 may hold spaces or ')', so the split starts two characters past the last
    // ')'. fields[0] is then the state and fields[4] the terminal number, where zero means none.
    // For example, "123 (a b) S 1 123 123 34816 ..." leaves "S 1 123 123 34816", so fields[4] is
    // 34816, which counts as a terminal.
    QFile file(QStringLiteral("/proc/%1/stat").arg(process));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = file.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 4 && fields[4].toLongLong() != 0;
}

bool sameSettings(const termios& a, const termios& b)
{
    // Compares the four mode flag sets and the input speed; the control characters in c_cc are not
    // compared.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && ::cfgetispeed(&a) == ::cfgetispeed(&b);
}

} // namespace

// METER_PORT may name any terminal. One that serves another program's
// session is refused with a message; any other is given back as it was.
void TestStartup::otherProgramsTerminalsAreLeftAsTheyWere()
{
    Terminal free;
    QVERIFY(!free.name.isEmpty());
    const termios before = free.settings();
    // A fresh pseudo-terminal starts in canonical mode, so the link's switch away from it can be
    // seen below.
    QVERIFY(before.c_lflag & ICANON);
    {
        MeterLink link(makeSystemSerialControl());
        RecordingSink messages;
        QVERIFY(startLink(GivenLookup(lookupResult(PortLookupResult::Found, free.name)), link,
                          messages));
        // While the link holds the port, canonical mode is off. The explicit shutdown is what must
        // put the old settings back before the comparison after the scope.
        QVERIFY(!(free.settings().c_lflag & ICANON));
        link.shutdown();
    }
    QVERIFY(sameSettings(free.settings(), before));

    // A session whose controlling terminal it is, as a shell's: a session
    // leader without one takes the first terminal it opens.
    Terminal held;
    const QByteArray heldName = QFile::encodeName(held.name);
    // The child calls setsid to lead a new session with no controlling terminal. Its open without
    // O_NOCTTY then makes the pseudo-terminal that session's controlling terminal. pause keeps the
    // session alive until the guard kills and reaps the child.
    const pid_t session = ::fork();
    QVERIFY(session >= 0);
    if (session == 0) {
        ::setsid();
        ::open(heldName.constData(), O_RDWR);
        ::pause();
        ::_exit(0);
    }
    const auto end = qScopeGuard([session] {
        ::kill(session, SIGKILL);
        ::waitpid(session, nullptr, 0);
    });
    // Polled, since the child may not have opened the terminal yet when fork returns.
    QTRY_VERIFY_WITH_TIMEOUT(hasControllingTerminal(session), 5000);
    const termios heldBefore = held.settings();

    MeterLink link(makeSystemSerialControl());
    RecordingSink messages;
    QVERIFY(
        !startLink(GivenLookup(lookupResult(PortLookupResult::Found, held.name)), link, messages));
    // Exactly one message is recorded: the open error naming the port, with the "is a terminal"
    // reason in place of its second argument.
    QCOMPARE(messages.texts,
             QStringList{lang::text(lang::TXT_PORT_OPEN_ERROR)
                             .arg(held.name, lang::text(lang::TXT_PORT_IS_TERMINAL))});
    QVERIFY(sameSettings(held.settings(), heldBefore));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"

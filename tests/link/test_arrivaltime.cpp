// When the bytes of a read came in, from the receiver thread's scheduling:
// proven where the wait proves it, bounded where it does not, and never
// earlier than the moment the line was last found empty.

#include "arrivaltime.h"

#include <QtTest>

#include <cstdint>

using meterlink::RunStats;

// Registers RunStats with Qt's meta-type system so that `addColumn` and `QFETCH` can carry it as a
// column value in the data rows below.
Q_DECLARE_METATYPE(RunStats)

namespace {

// Builds a RunStats from the delay, sleep count and preemption count, in that order. The rows read
// the delay in microseconds: 55'500 against 50'000 is the "5.5 ms without a processor" row.
RunStats stats(std::int64_t delayUs, std::int64_t sleeps, std::int64_t preemptions)
{
    return RunStats{delayUs, sleeps, preemptions};
}

// A default-constructed RunStats that the rows pass wherever the system reports no counters at
// all.
const RunStats unknown{};

} // namespace

class TestArrivalTime : public QObject
{
    Q_OBJECT

private slots:
    void firstByteProvenBy_data();
    void firstByteProvenBy();
    void earliestArrival_data();
    void earliestArrival();
};

void TestArrivalTime::firstByteProvenBy_data()
{
    QTest::addColumn<RunStats>("before");
    QTest::addColumn<RunStats>("after");
    QTest::addColumn<qint64>("deadline");
    QTest::addColumn<qint64>("provenBy"); // woken at 1000

    // The counters taken before the wait. Each row below changes one counter against them, so the
    // result rests on that one change.
    const RunStats before = stats(50'000, 10, 3);
    // One more sleep, no preemption and no added delay: the bytes are proven by 1001, which is the
    // wake-up at 1000 plus 1 ms.
    QTest::newRow("slept once, ran at once: the bytes woke it within 1 ms")
        << before << stats(50'000, 11, 3) << qint64(-1) << qint64(1001);
    // The delay grew by 5,500 us and only whole milliseconds count, so 5 ms comes off 1001 and
    // gives 996.
    QTest::newRow("slept once, then 5.5 ms without a processor: ready 5 ms earlier")
        << before << stats(55'500, 11, 3) << qint64(-1) << qint64(996);
    QTest::newRow("ready well before its timeout: the bytes woke it")
        << before << stats(50'000, 11, 3) << qint64(1003) << qint64(1001);
    // A deadline of 1003 still proves the wake-up at 1000, but 1002 does not, so the deadline must
    // be more than 2 ms past the wake-up.
    QTest::newRow("ready within 1 ms of its timeout: the timeout may have woken it")
        << before << stats(50'000, 11, 3) << qint64(1002) << qint64(-1);
    QTest::newRow("ready after its timeout: not proven")
        << before << stats(50'000, 11, 3) << qint64(990) << qint64(-1);
    QTest::newRow("never slept (bytes waited already): not proven")
        << before << stats(50'000, 10, 3) << qint64(-1) << qint64(-1);
    QTest::newRow("slept twice: woken by something else first, not proven")
        << before << stats(50'000, 12, 3) << qint64(-1) << qint64(-1);
    QTest::newRow("taken off the processor meanwhile: not proven")
        << before << stats(50'000, 11, 4) << qint64(-1) << qint64(-1);
    QTest::newRow("the system does not tell: not proven")
        << unknown << unknown << qint64(-1) << qint64(-1);
    QTest::newRow("told after the wait only: not proven")
        << unknown << stats(50'000, 11, 3) << qint64(-1) << qint64(-1);
}

void TestArrivalTime::firstByteProvenBy()
{
    QFETCH(RunStats, before);
    QFETCH(RunStats, after);
    QFETCH(qint64, deadline);
    QFETCH(qint64, provenBy);
    // The wake-up time is fixed at 1000 for every row, and -1 means not proven.
    QCOMPARE(qint64(meterlink::firstByteProvenBy(before, after, 1000, deadline)), provenBy);
}

void TestArrivalTime::earliestArrival_data()
{
    QTest::addColumn<RunStats>("empty"); // the line found empty at 900
    QTest::addColumn<RunStats>("read");  // the read begun at 1000
    QTest::addColumn<qint64>("earliest");

    const RunStats empty = stats(50'000, 10, 3);
    // With no growth in delay only the 1 ms for its own running is taken off the read at 1000,
    // giving 999.
    QTest::newRow("no wait for a processor: 1 ms for its own running")
        << empty << stats(50'000, 11, 3) << qint64(999);
    // A 1,000 us growth in delay is 1 ms of waiting, plus 1 ms of running, which takes 2 ms off
    // 1000 and gives 998.
    QTest::newRow("1 ms without a processor: 2 ms in all")
        << empty << stats(51'000, 11, 3) << qint64(998);
    // A 2,500 us growth rounds up to 3 ms, plus 1 ms, which takes 4 ms off 1000 and gives 996.
    QTest::newRow("2.5 ms without a processor, rounded up: 4 ms in all")
        << empty << stats(52'500, 12, 5) << qint64(996);
    // 200 ms plus 1 would give 799, but the result is held at 900, the moment the line was found
    // empty.
    QTest::newRow("200 ms without a processor: never before the line was found empty")
        << empty << stats(250'000, 11, 9) << qint64(900);
    // Without counters the allowance passed in, 12, is taken off the read at 1000, giving 988.
    QTest::newRow("the system does not tell: the allowance, 12 ms")
        << unknown << unknown << qint64(988);
    QTest::newRow("told at the read only: the allowance")
        << unknown << stats(50'000, 11, 3) << qint64(988);
}

void TestArrivalTime::earliestArrival()
{
    QFETCH(RunStats, empty);
    QFETCH(RunStats, read);
    QFETCH(qint64, earliest);
    // Fixed inputs for every row: the line found empty at 900, the read begun at 1000, and an
    // allowance of 12 ms.
    QCOMPARE(qint64(meterlink::earliestArrival(900, empty, 1000, read, 12)), earliest);
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestArrivalTime)
#include "test_arrivaltime.moc"

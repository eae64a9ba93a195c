// The statistics of a stretch of samples: known figures, the duration and
// gaps from the samples' texts, and precision over a whole store.
#include "samplestore.h"
#include "sampletimes.h"
#include "stretchstatistics.h"
#include "testclock.h"

#include <QtTest>

#include <cmath>

using namespace model;

namespace {

// A store of velocities, each sample's other channels following from it
// (temperature 20 higher, flow its negative, area fixed), stamped with the
// time texts given on 24 December 2010.
void fill(SampleStore& store, const QList<double>& velocities, const QStringList& times)
{
    store.initialiseStore();
    for (qsizetype i = 0; i < velocities.size(); ++i) {
        const double v = velocities[i];
        store.restoreSample({v, 20.0 + v, -v, 0.38}, u"24.12.2010", times[i]);
    }
}

// n time texts from hh:mm:ss on, `perSecond` samples in each second.
QStringList seconds(const QTime& from, int n, int perSecond)
{
    QStringList times;
    for (int i = 0; i < n; ++i)
        times << from.addSecs(i / perSecond).toString(QStringLiteral("HH:mm:ss"));
    return times;
}

// Texts separated by spaces.
QStringList texts(const char* spaced)
{
    return QString::fromUtf8(spaced).split(QLatin1Char(' '));
}

QList<double> ramp(int n)
{
    QList<double> values;
    for (int i = 0; i < n; ++i)
        values << 0.5 * i;
    return values;
}

} // namespace

class TestStretchStatistics : public QObject
{
    Q_OBJECT
private slots:
    void figuresOfAStretch_data();
    void figuresOfAStretch();
    void wholeStoreFarFromZeroKeepsItsPrecision();
};

void TestStretchStatistics::figuresOfAStretch_data()
{
    QTest::addColumn<QList<double>>("velocities");
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("deviation");
    QTest::addColumn<qint64>("usual");
    QTest::addColumn<bool>("timed");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<int>("gaps");
    QTest::addColumn<qint64>("notCovered");

    // Mean 5; squared differences 32 over 8 samples: STDEV sqrt(32/7), where
    // the population's would be 2.
    const QList<double> known{2, 4, 4, 4, 5, 5, 7, 9};
    const QStringList knownTimes =
        texts("10:00:00 10:00:00 10:00:01 10:00:01 10:00:01 10:00:02 10:00:02 10:00:03");
    QTest::newRow("known values: sample standard deviation, as STDEV")
        << known << knownTimes << 1 << 8 << 8 << 2.0 << 9.0 << 5.0 << std::sqrt(32.0 / 7.0)
        << qint64(1) << true << qint64(3) << 0 << qint64(0);
    QTest::newRow("a stretch inside the recording")
        << known << knownTimes << 3 << 6 << 4 << 4.0 << 5.0 << 4.5 << std::sqrt(1.0 / 3.0)
        << qint64(1) << true << qint64(1) << 0 << qint64(0);
    QTest::newRow("one sample: deviation 0, duration 0")
        << known << knownTimes << 8 << 8 << 1 << 9.0 << 9.0 << 9.0 << 0.0 << qint64(1) << true
        << qint64(0) << 0 << qint64(0);

    // Five frames a second from 10:00:00 to 10:00:01, then none until 10:00:10.
    QStringList gapped = seconds(QTime(10, 0, 0), 10, 5) + seconds(QTime(10, 0, 10), 10, 5);
    QTest::newRow("five frames a second with a gap of 9 s: 8 s not covered")
        << ramp(20) << gapped << 1 << 20 << 20 << 0.0 << 9.5 << 4.75 << std::sqrt(8.75) << qint64(1)
        << true << qint64(11) << 1 << qint64(8);
    QTest::newRow("a stretch beside the gap has none")
        << ramp(20) << gapped << 11 << 20 << 10 << 5.0 << 9.5 << 7.25 << std::sqrt(27.5 / 12)
        << qint64(1) << true << qint64(1) << 0 << qint64(0);
    QStringList twoSeconds = seconds(QTime(10, 0, 0), 10, 5);
    twoSeconds << QStringLiteral("10:00:03");
    QTest::newRow("a step of twice the usual interval is no gap")
        << ramp(11) << twoSeconds << 1 << 11 << 11 << 0.0 << 5.0 << 2.5 << std::sqrt(2.75)
        << qint64(1) << true << qint64(3) << 0 << qint64(0);
    // A sample every 5 s: a 10 s step is usual enough, a 20 s step holds 15 s
    // not covered.
    const QStringList slow = texts("10:00:00 10:00:05 10:00:10 10:00:20 10:00:25 10:00:45");
    QTest::newRow("a slow recording's usual interval is its median step")
        << ramp(6) << slow << 1 << 6 << 6 << 0.0 << 2.5 << 1.25 << std::sqrt(0.875) << qint64(5)
        << true << qint64(45) << 1 << qint64(15);

    QStringList unreadFirst = knownTimes;
    unreadFirst[0] = QStringLiteral("later");
    QTest::newRow("first time unreadable: no duration, values all the same")
        << known << unreadFirst << 1 << 8 << 8 << 2.0 << 9.0 << 5.0 << std::sqrt(32.0 / 7.0)
        << qint64(1) << false << qint64(0) << 0 << qint64(0);
    QStringList unreadLast = knownTimes;
    unreadLast[7] = QStringLiteral("25:61:00");
    QTest::newRow("last time no time of day: no duration")
        << known << unreadLast << 1 << 8 << 8 << 2.0 << 9.0 << 5.0 << std::sqrt(32.0 / 7.0)
        << qint64(1) << false << qint64(0) << 0 << qint64(0);
    // The gap is measured between the readable neighbours: 10:00:02 to 10:00:09.
    const QStringList unreadMiddle = texts("10:00:00 10:00:01 10:00:02 ?? 10:00:09 10:00:10");
    QTest::newRow("a time unreadable in a gap: the gap from the readable neighbours")
        << ramp(6) << unreadMiddle << 1 << 6 << 6 << 0.0 << 2.5 << 1.25 << std::sqrt(0.875)
        << qint64(1) << true << qint64(10) << 1 << qint64(6);
    const QStringList setBack = texts("10:00:10 10:00:11 10:00:05 10:00:06");
    QTest::newRow("a clock set back is no gap")
        << ramp(4) << setBack << 2 << 4 << 3 << 0.5 << 1.5 << 1.0 << 0.5 << qint64(1) << false
        << qint64(0) << 0 << qint64(0);
    QTest::newRow("a stretch beyond the store has no samples")
        << known << knownTimes << 5 << 9 << 0 << 0.0 << 0.0 << 0.0 << 0.0 << qint64(1) << false
        << qint64(0) << 0 << qint64(0);
    QTest::newRow("a stretch that ends before it begins has no samples")
        << known << knownTimes << 5 << 4 << 0 << 0.0 << 0.0 << 0.0 << 0.0 << qint64(1) << false
        << qint64(0) << 0 << qint64(0);
}

void TestStretchStatistics::figuresOfAStretch()
{
    QFETCH(QList<double>, velocities);
    QFETCH(QStringList, times);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, count);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, mean);
    QFETCH(double, deviation);
    QFETCH(qint64, usual);
    QFETCH(bool, timed);
    QFETCH(qint64, duration);
    QFETCH(int, gaps);
    QFETCH(qint64, notCovered);

    TestClock clock;
    SampleStore store(clock);
    fill(store, velocities, times);
    const SampleTimes sampleTimes(store);
    QCOMPARE(sampleTimes.usualInterval(), usual);
    const StretchStatistics figures = stretchStatistics(store, sampleTimes, first, last);

    const ChannelStatistics& v = figures.channel[velocity];
    QCOMPARE(v.count, count);
    QCOMPARE(v.minimum, minimum);
    QCOMPARE(v.maximum, maximum);
    QCOMPARE(v.mean, mean);
    QVERIFY2(std::abs(v.standardDeviation - deviation) <= 1e-12 * std::max(1.0, deviation),
             qPrintable(QString::number(v.standardDeviation, 'g', 17)));
    if (count > 0) {
        // The channels are figured each for itself.
        const ChannelStatistics& t = figures.channel[temperature];
        QCOMPARE(t.mean, 20.0 + mean);
        QCOMPARE(t.minimum, 20.0 + minimum);
        QVERIFY(std::abs(t.standardDeviation - deviation) <= 1e-12 * std::max(1.0, deviation));
        const ChannelStatistics& f = figures.channel[flow];
        QCOMPARE(f.minimum, -maximum);
        QCOMPARE(f.maximum, -minimum);
        QCOMPARE(f.mean, -mean);
        const ChannelStatistics& a = figures.channel[area];
        QCOMPARE(a.mean, 0.38);
        QCOMPARE(a.standardDeviation, 0.0);
    }
    QCOMPARE(figures.timed, timed);
    QCOMPARE(figures.durationSeconds, duration);
    QCOMPARE(figures.gaps, gaps);
    QCOMPARE(figures.secondsNotCovered, notCovered);
}

// A full store of velocities a hundred million apart from 0, varying by
// tenths: the sum of squares a one-pass formula takes would be about 5e20,
// whose rounding step (65536) is larger than the whole variation.
void TestStretchStatistics::wholeStoreFarFromZeroKeepsItsPrecision()
{
    TestClock clock;
    SampleStore store(clock);
    store.initialiseStore();
    const int n = SampleStore::capacity;
    for (int k = 0; k < n; ++k) {
        const double v = 1e8 + 0.1 * (k % 10);
        store.restoreSample({v, 1e9 + (k % 2), 0.001 * (k % 3), 5.0}, u"24.12.2010",
                            QTime(10, 0, 0).addSecs(k / 5).toString(QStringLiteral("HH:mm:ss")));
    }
    const SampleTimes times(store);
    const StretchStatistics figures = stretchStatistics(store, times, 1, n);

    // Tenths 0 to 0.9: variance 0.0825 over the population, n/(n-1) of it for STDEV.
    const ChannelStatistics& v = figures.channel[velocity];
    QCOMPARE(v.count, n);
    QVERIFY(std::abs(v.mean - (1e8 + 0.45)) < 1e-7);
    const double tenths = std::sqrt(0.0825 * n / (n - 1));
    QVERIFY2(std::abs(v.standardDeviation - tenths) < 1e-7 * tenths,
             qPrintable(QString::number(v.standardDeviation, 'g', 17)));
    // 0 and 1 in turn: mean one half, STDEV sqrt(n / (4 (n - 1))).
    const ChannelStatistics& t = figures.channel[temperature];
    QCOMPARE(t.mean, 1e9 + 0.5);
    QCOMPARE(t.standardDeviation, std::sqrt(n / (4.0 * (n - 1))));
    QCOMPARE(figures.channel[area].standardDeviation, 0.0);
    QVERIFY(figures.timed);
    QCOMPARE(figures.durationSeconds, qint64(n / 5 - 1));
    QCOMPARE(figures.gaps, 0);
}

QTEST_GUILESS_MAIN(TestStretchStatistics)
#include "test_stretchstatistics.moc"

#include "framebuilder.h"
#include "meterframe.h"

#include <QtTest>

#include <cmath>

using namespace meterlink;

class TestMeterFrame : public QObject
{
    Q_OBJECT
private slots:
    void everyFieldComesFromItsOffset();
    void unreadBytesDoNotMatter();
    void displayReadingClampsAndScales_data();
    void displayReadingClampsAndScales();
    void keyCommandIsAaBbCode();
};

void TestMeterFrame::everyFieldComesFromItsOffset()
{
    QByteArray bytes(frameSize, '\0');
    for (int i = 0; i < frameSize; ++i)
        bytes[i] = char(0xF0 + (i % 7));
    FrameBuilder builder;
    builder.floatAt(2, 1.5f).floatAt(6, -2.25f).channels(3.0f, -4.0f, 5.5f, 0.375f);
    builder.byteAt(26, 0x82).byteAt(27, 0x81).byteAt(29, 0x82).byteAt(30, 0x22);
    builder.byteAt(31, 0xF1).byteAt(32, 0xC4).byteAt(34, 0x40).byteAt(35, 0x01);
    const MeterFrame f = builder.frame();
    QCOMPARE(f.firstReading, 1.5f);
    QCOMPARE(f.secondReading, -2.25f);
    QCOMPARE(f.velocityValue, 3.0f);
    QCOMPARE(f.temperatureValue, -4.0f);
    QCOMPARE(f.flowValue, 5.5f);
    QCOMPARE(f.areaValue, 0.375f);
    QCOMPARE(f.velocityUnit, std::uint8_t(0x82));
    QCOMPARE(f.flowUnit, std::uint8_t(0x81));
    QCOMPARE(f.temperatureUnit, std::uint8_t(0x82));
    QCOMPARE(f.holdFlags, std::uint8_t(0x22));
    QCOMPARE(f.firstFlags, std::uint8_t(0xF1));
    QCOMPARE(f.secondFlags, std::uint8_t(0xC4));
    QCOMPARE(f.modeFlags, std::uint8_t(0x40));
    QCOMPARE(f.secondLineSelect, std::uint8_t(0x01));

    // The bytes CD CC 4C 40 are the float nearest 3.2, taken bit for bit.
    QByteArray pi(frameSize, '\0');
    pi[2] = char(0xCD), pi[3] = char(0xCC), pi[4] = char(0x4C), pi[5] = char(0x40);
    QCOMPARE(double(decodeMeterFrame(pi).firstReading), 3.2000000476837158);
}

void TestMeterFrame::unreadBytesDoNotMatter()
{
    FrameBuilder builder;
    builder.channels(1.0f, 2.0f, 3.0f, 4.0f).byteAt(26, 0x81);
    QByteArray other = builder.bytes();
    for (int offset : {0, 1, 28, 33, 36, 37, 38, 39})
        other[offset] = char(0x5A);
    const MeterFrame a = builder.frame();
    const MeterFrame b = decodeMeterFrame(other);
    QCOMPARE(std::memcmp(&a, &b, sizeof a), 0);
}

void TestMeterFrame::displayReadingClampsAndScales_data()
{
    QTest::addColumn<float>("raw");
    QTest::addColumn<int>("flags");
    QTest::addColumn<double>("expected");
    QTest::newRow("plain value passes") << 3.2f << 0x00 << 3.2000000476837158;
    QTest::newRow("X10 divides by ten") << 3.2f << 0x80 << 0.3199999928474426;
    QTest::newRow("X10 and X100 divide by ten then hundred")
        << 3.2f << 0xC0 << 0.0031999999191612005;
    QTest::newRow("negative becomes zero") << -1.0f << 0x00 << 0.0;
    QTest::newRow("NaN becomes zero") << std::nanf("") << 0x80 << 0.0;
    QTest::newRow("other flag bits are not read") << 5.0f << 0x3F << 5.0;
}

void TestMeterFrame::displayReadingClampsAndScales()
{
    QFETCH(float, raw);
    QFETCH(int, flags);
    QFETCH(double, expected);
    QCOMPARE(double(displayReading(raw, std::uint8_t(flags))), expected);
}

void TestMeterFrame::keyCommandIsAaBbCode()
{
    QCOMPARE(keyCommand(key::holdZero), QByteArray::fromHex("AABB05"));
    QCOMPARE(keyCommand(key::power), QByteArray::fromHex("AABB0D"));
}

QTEST_APPLESS_MAIN(TestMeterFrame)
#include "test_meterframe.moc"

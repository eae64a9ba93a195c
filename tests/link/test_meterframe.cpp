/*
 * Tests the decoding of one meter frame: `decodeMeterFrame` turns raw bytes into a `MeterFrame` of
 * raw fields, `displayReading` clamps and scales one display number by its flag byte, `readingOf`
 * turns a `MeterFrame` into the `MeterReading` the display shows (units, annunciators, mode, lower
 * line and recordable channel values), and `keyCommand` builds a key press. `FrameBuilder` places
 * floats and bytes at given offsets, and `Shown` builds each expected reading. The data-driven
 * slots get their rows from the matching `_data` functions through `QFETCH` columns.
 */
#include "framebuilder.h"
#include "meterframe.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace meterlink;

// `QTest::addColumn` and `QFETCH` can only carry types registered as metatypes, so these two
// declarations let readings and channel values sit in data rows.
Q_DECLARE_METATYPE(meterlink::MeterReading)
Q_DECLARE_METATYPE(meterlink::ChannelValues)

namespace {

// The display part of a reading, in a row of the table below.
struct Shown
{
    // Starts as a default `MeterReading`, so a row states only what differs from the all-zero
    // frame's reading; each setter changes just its own fields and returns `*this` so calls chain.
    MeterReading r;
    Shown& upper(float value, Multiplier multiplier = Multiplier::None)
    {
        r.upper = {value, multiplier};
        return *this;
    }
    Shown& lower(float value, Multiplier multiplier = Multiplier::None)
    {
        r.lower = {value, multiplier};
        return *this;
    }
    Shown& units(VelocityUnit velocity, FlowUnit flow, TemperatureUnit temperature)
    {
        r.velocityUnit = velocity;
        r.flowUnit = flow;
        r.temperatureUnit = temperature;
        return *this;
    }
    Shown& annunciators(bool hold, bool max, bool min)
    {
        r.annunciators = {hold, max, min};
        return *this;
    }
    // Also switches the mode to `Average`, unlike `averagedOnly`, which leaves the mode as it is
    // for averaged marks seen in normal mode.
    Shown& average(bool velocity, bool flow, bool temperature)
    {
        r.mode = DisplayMode::Average;
        r.averaged = {velocity, flow, temperature};
        return *this;
    }
    Shown& averagedOnly(bool velocity, bool flow, bool temperature)
    {
        r.averaged = {velocity, flow, temperature};
        return *this;
    }
    Shown& lowerLine(LowerLine line)
    {
        r.lowerLine = line;
        return *this;
    }
    // The implicit conversion lets a `Shown` chain be streamed into a `MeterReading` column.
    operator MeterReading() const { return r; }
};

} // namespace

class TestMeterFrame : public QObject
{
    Q_OBJECT
private slots:
    void everyFieldComesFromItsOffset();
    void unreadBytesDoNotMatter();
    void displayReadingClampsAndScales_data();
    void displayReadingClampsAndScales();
    void framesMeanWhatTheDisplayShows_data();
    void framesMeanWhatTheDisplayShows();
    void channelValuesAreReadyToRecord_data();
    void channelValuesAreReadyToRecord();
    void keyCommandIsAaBbCode();
};

void TestMeterFrame::everyFieldComesFromItsOffset()
{
    QByteArray bytes(frameSize, '\0');
    for (int i = 0; i < frameSize; ++i)
        bytes[i] = char(0xF0 + (i % 7));
    FrameBuilder builder;
    // `channels` takes velocity, temperature, flow and area in that order, as the later rows show.
    builder.floatAt(2, 1.5f).floatAt(6, -2.25f).channels(3.0f, -4.0f, 5.5f, 0.375f);
    // Offsets 26, 27 and 29 hold the velocity, flow and temperature unit codes, 30 the hold flags,
    // 31 and 32 the first and second line flags, 34 the mode flags and 35 the lower-line
    // selection.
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
    // Offsets 0, 1, 28, 33 and 36 to 39 are the ones no field is taken from; filling them with
    // `0x5A` must change nothing in the decoded frame.
    for (int offset : {0, 1, 28, 33, 36, 37, 38, 39})
        other[offset] = char(0x5A);
    const MeterFrame a = builder.frame();
    const MeterFrame b = decodeMeterFrame(other);
    // The two decoded frames must match byte for byte over the whole struct.
    QCOMPARE(std::memcmp(&a, &b, sizeof a), 0);
}

void TestMeterFrame::displayReadingClampsAndScales_data()
{
    QTest::addColumn<float>("raw");
    QTest::addColumn<int>("flags");
    QTest::addColumn<double>("expected");
    // Flag bit `0x80` is X10 and `0x40` is X100; with both set the value is divided by 10 and then
    // by 100, so 3.2f becomes about 0.0032.
    QTest::newRow("plain value passes") << 3.2f << 0x00 << 3.2000000476837158;
    QTest::newRow("X10 divides by ten") << 3.2f << 0x80 << 0.3199999928474426;
    QTest::newRow("X10 and X100 divide by ten then hundred")
        << 3.2f << 0xC0 << 0.0031999999191612005;
    // Negative numbers and NaN are clamped to zero whatever the flags; with `0x3F` none of the
    // scaling bits is set, so 5.0 passes unchanged.
    QTest::newRow("negative becomes zero") << -1.0f << 0x00 << 0.0;
    QTest::newRow("NaN becomes zero") << std::nanf("") << 0x80 << 0.0;
    QTest::newRow("other flag bits are not read") << 5.0f << 0x3F << 5.0;
}

void TestMeterFrame::displayReadingClampsAndScales()
{
    QFETCH(float, raw);
    QFETCH(int, flags);
    QFETCH(double, expected);
    // The float result is widened to `double` to compare with the `double` column.
    QCOMPARE(double(displayReading(raw, std::uint8_t(flags))), expected);
}

void TestMeterFrame::framesMeanWhatTheDisplayShows_data()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    using V = VelocityUnit;
    using F = FlowUnit;
    using T = TemperatureUnit;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<MeterReading>("expected");

    QTest::newRow("all zero: unknown units, normal mode, temperature below")
        << FrameBuilder().bytes() << MeterReading(Shown());
    QTest::newRow("m/s, CMM, C; temperature below")
        << FrameBuilder()
               .floatAt(2, 3.2f)
               .floatAt(6, 21.5f)
               .byteAt(26, 0x81)
               .byteAt(27, 0x81)
               .byteAt(29, 0x81)
               .bytes()
        << MeterReading(Shown().upper(3.2f).lower(21.5f).units(
               V::MetresPerSecond, F::CubicMetresPerMinute, T::Celsius));
    // A selection byte of 1 at offset 35 puts flow on the lower line; 0 leaves temperature there.
    QTest::newRow("ft/min, CFM, F; flow below")
        << FrameBuilder().byteAt(26, 0x82).byteAt(27, 0x82).byteAt(29, 0x82).byteAt(35, 1).bytes()
        << MeterReading(Shown()
                            .units(V::FeetPerMinute, F::CubicFeetPerMinute, T::Fahrenheit)
                            .lowerLine(LowerLine::Flow));
    QTest::newRow("km/h") << FrameBuilder().byteAt(26, 0x83).bytes()
                          << MeterReading(
                                 Shown().units(V::KilometresPerHour, F::Unknown, T::Unknown));
    QTest::newRow("MPH") << FrameBuilder().byteAt(26, 0x84).bytes()
                         << MeterReading(Shown().units(V::MilesPerHour, F::Unknown, T::Unknown));
    QTest::newRow("knots") << FrameBuilder().byteAt(26, 0x85).bytes()
                           << MeterReading(Shown().units(V::Knots, F::Unknown, T::Unknown));
    // Unit codes outside each table map to `Unknown`, and a selection of 2 gives
    // `LowerLine::Unchanged`.
    QTest::newRow("codes out of the tables; lower line selection 2")
        << FrameBuilder().byteAt(26, 0x86).byteAt(27, 0x80).byteAt(29, 0x83).byteAt(35, 2).bytes()
        << MeterReading(Shown().lowerLine(LowerLine::Unchanged));
    QTest::newRow("X10 above, X100 below")
        << FrameBuilder()
               .floatAt(2, 123.4f)
               .byteAt(31, 0x80)
               .floatAt(6, 3.2f)
               .byteAt(32, 0x40)
               .bytes()
        << MeterReading(
               Shown().upper(123.4f / 10, Multiplier::X10).lower(3.2f / 100, Multiplier::X100));
    // With both scaling bits set, the multiplier reported is X100, while the value is divided by
    // both: 3.2 / 10 / 100.
    QTest::newRow("X10 and X100: shown as X100, divided by both")
        << FrameBuilder().floatAt(2, 3.2f).byteAt(31, 0xC0).bytes()
        << MeterReading(Shown().upper(0.0031999999191612005f, Multiplier::X100));
    QTest::newRow("negative and NaN display numbers show as 0")
        << FrameBuilder().floatAt(2, -1.0f).floatAt(6, nan).bytes() << MeterReading(Shown());
    // HOLD is bit `0x20` of byte 30; MAX is `0x20` and MIN is `0x10` of byte 31, so `0x30` sets
    // both.
    QTest::newRow("HOLD, MAX and MIN") << FrameBuilder().byteAt(30, 0x20).byteAt(31, 0x30).bytes()
                                       << MeterReading(Shown().annunciators(true, true, true));
    QTest::newRow("MAX alone") << FrameBuilder().byteAt(31, 0x20).bytes()
                               << MeterReading(Shown().annunciators(false, true, false));
    // Bit `0x40` of byte 34 selects average mode. The averaged marks are `0x01` of byte 31 for
    // velocity, `0x02` of byte 30 for flow and `0x04` of byte 32 for temperature.
    QTest::newRow("average mode, velocity averaged")
        << FrameBuilder().byteAt(34, 0x40).byteAt(31, 0x01).bytes()
        << MeterReading(Shown().average(true, false, false));
    QTest::newRow("average mode, flow averaged, HOLD")
        << FrameBuilder().byteAt(34, 0x40).byteAt(30, 0x22).bytes()
        << MeterReading(Shown().average(false, true, false).annunciators(true, false, false));
    // In average mode the lower-line selection is still decoded into `lowerLine`.
    QTest::newRow("average mode, all three marked, selection ignored but read")
        << FrameBuilder()
               .byteAt(34, 0x40)
               .byteAt(31, 0x01)
               .byteAt(30, 0x02)
               .byteAt(32, 0x04)
               .byteAt(35, 1)
               .bytes()
        << MeterReading(Shown().average(true, true, true).lowerLine(LowerLine::Flow));
    QTest::newRow("averaged quantity marked in normal mode")
        << FrameBuilder().byteAt(32, 0x04).bytes()
        << MeterReading(Shown().averagedOnly(false, false, true));
    // Each byte is the complement of the bits the rows above use: `0xDD` is ~`0x22`, `0x0E` is
    // ~`0xF1` in byte 31, `0x3B` is ~`0xC4` and `0xBF` is ~`0x40`. So every bit set here is one no
    // row reads, and the reading must stay the default.
    QTest::newRow("bits outside the flag table are not read") << FrameBuilder()
                                                                     .byteAt(30, 0xDD)
                                                                     .byteAt(31, 0x0E)
                                                                     .byteAt(32, 0x3B)
                                                                     .byteAt(34, 0xBF)
                                                                     .bytes()
                                                              << MeterReading(Shown());
}

void TestMeterFrame::framesMeanWhatTheDisplayShows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(MeterReading, expected);
    // Fields are compared one by one, enums through `int`, so a failure names the exact field that
    // differs.
    const MeterReading r = readingOf(decodeMeterFrame(bytes));
    QCOMPARE(r.upper.value, expected.upper.value);
    QCOMPARE(int(r.upper.multiplier), int(expected.upper.multiplier));
    QCOMPARE(r.lower.value, expected.lower.value);
    QCOMPARE(int(r.lower.multiplier), int(expected.lower.multiplier));
    QCOMPARE(int(r.velocityUnit), int(expected.velocityUnit));
    QCOMPARE(int(r.flowUnit), int(expected.flowUnit));
    QCOMPARE(int(r.temperatureUnit), int(expected.temperatureUnit));
    QCOMPARE(r.annunciators.hold, expected.annunciators.hold);
    QCOMPARE(r.annunciators.max, expected.annunciators.max);
    QCOMPARE(r.annunciators.min, expected.annunciators.min);
    QCOMPARE(int(r.mode), int(expected.mode));
    QCOMPARE(r.averaged.velocity, expected.averaged.velocity);
    QCOMPARE(r.averaged.flow, expected.averaged.flow);
    QCOMPARE(r.averaged.temperature, expected.averaged.temperature);
    QCOMPARE(int(r.lowerLine), int(expected.lowerLine));
}

void TestMeterFrame::channelValuesAreReadyToRecord_data()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QTest::addColumn<QByteArray>("bytes");
    // The expected values are compared only on rows where `valid` is true; invalid rows carry an
    // empty `ChannelValues`.
    QTest::addColumn<ChannelValues>("expected"); // when valid
    QTest::addColumn<bool>("valid");
    const auto values = [](double velocity, double temperature, double flow, double area) {
        return ChannelValues{velocity, temperature, flow, area};
    };

    // Velocity and flow are cut toward zero at thousandths and temperature at tenths: 0.29f is
    // stored just below 0.29, so it records as 0.289, and 21.56 records as 21.5.
    QTest::newRow("cut, not rounded: 0.29 m/s is 0.289, 21.56 C is 21.5, 9.87 CMM is 9.869")
        << FrameBuilder().channels(0.29f, 21.56f, 9.87f, 1.0f).bytes()
        << values(0.289, 21.5, 9.869, 1.0) << true;
    // Cutting toward zero keeps the sign: -1.2345 gives -1.234, while a negative temperature is
    // raised to 0.
    QTest::newRow("negative temperature is 0; velocity and flow keep their sign")
        << FrameBuilder().channels(-1.2345f, -3.7f, -0.5f, 0.5f).bytes()
        << values(-1.234, 0.0, -0.5, 0.5) << true;
    // 0.125, 0.375 and 0.625 are exact in binary, so they are true ties and go to the even
    // hundredth; 2.345f lies slightly above 2.345, so it rounds up.
    QTest::newRow("area rounded to hundredths, ties to even")
        << FrameBuilder().channels(0, 0, 0, 0.125f).bytes() << values(0, 0, 0, 0.12) << true;
    QTest::newRow("area 0.375 to 0.38")
        << FrameBuilder().channels(0, 0, 0, 0.375f).bytes() << values(0, 0, 0, 0.38) << true;
    QTest::newRow("area 0.625 to 0.62")
        << FrameBuilder().channels(0, 0, 0, 0.625f).bytes() << values(0, 0, 0, 0.62) << true;
    QTest::newRow("area a little above 2.345 to 2.35")
        << FrameBuilder().channels(0, 0, 0, 2.345f).bytes() << values(0, 0, 0, 2.35) << true;
    QTest::newRow("units on the display do not change the channels") << FrameBuilder()
                                                                            .channels(3, 20, 5, 1)
                                                                            .byteAt(26, 0x82)
                                                                            .byteAt(27, 0x82)
                                                                            .byteAt(29, 0x82)
                                                                            .bytes()
                                                                     << values(3, 20, 5, 1) << true;
    // 2.1e7 in hundredths is 2.1e9, still below 2147483647; 3e7 gives 3e9, which does not fit, so
    // that row is invalid.
    QTest::newRow("largest area that fits")
        << FrameBuilder().channels(1, 2, 3, 2.1e7f).bytes() << values(1, 2, 3, 2.1e7) << true;
    // A non-finite lower display number is shown as 0 and leaves the reading valid; an infinite
    // upper number, in the last row, makes it invalid.
    QTest::newRow("NaN display number shows as 0")
        << FrameBuilder().channels(1, 2, 3, 4).floatAt(6, nan).bytes() << values(1, 2, 3, 4)
        << true;
    QTest::newRow("minus infinite display number shows as 0")
        << FrameBuilder().channels(1, 2, 3, 4).floatAt(6, -inf).bytes() << values(1, 2, 3, 4)
        << true;
    QTest::newRow("NaN velocity") << FrameBuilder().channels(nan, 2, 3, 4).bytes()
                                  << ChannelValues() << false;
    QTest::newRow("NaN temperature")
        << FrameBuilder().channels(1, nan, 3, 4).bytes() << ChannelValues() << false;
    QTest::newRow("infinite flow")
        << FrameBuilder().channels(1, 2, inf, 4).bytes() << ChannelValues() << false;
    QTest::newRow("NaN area") << FrameBuilder().channels(1, 2, 3, nan).bytes() << ChannelValues()
                              << false;
    QTest::newRow("area whose hundredths leave 32 bits")
        << FrameBuilder().channels(1, 2, 3, 3e7f).bytes() << ChannelValues() << false;
    QTest::newRow("upper number infinite")
        << FrameBuilder().channels(1, 2, 3, 4).floatAt(2, inf).bytes() << ChannelValues() << false;
}

void TestMeterFrame::channelValuesAreReadyToRecord()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ChannelValues, expected);
    QFETCH(bool, valid);
    const MeterReading r = readingOf(decodeMeterFrame(bytes));
    // Validity is checked first; on invalid rows the channel values are not compared.
    QCOMPARE(r.valid, valid);
    if (!valid)
        return;
    QCOMPARE(r.channels.velocity, expected.velocity);
    QCOMPARE(r.channels.temperature, expected.temperature);
    QCOMPARE(r.channels.flow, expected.flow);
    QCOMPARE(r.channels.area, expected.area);
}

void TestMeterFrame::keyCommandIsAaBbCode()
{
    // Each command is the two bytes `AA BB` followed by the key's code: `05` for HOLD/ZERO and
    // `0D` for POWER.
    QCOMPARE(keyCommand(key::holdZero), QByteArray::fromHex("AABB05"));
    QCOMPARE(keyCommand(key::power), QByteArray::fromHex("AABB0D"));
}

// The tests need no event loop or widgets, so they run without a `QApplication`.
QTEST_APPLESS_MAIN(TestMeterFrame)
#include "test_meterframe.moc"

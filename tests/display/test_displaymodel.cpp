/*
 * Checks the model behind the meter's display. A DisplayModel is built with a decimal separator
 * and starts with every label shown in its segment-test captions. After that, each converted frame
 * or off-line call changes its captions and visibility. Each showFrame row feeds its steps to a
 * fresh model, then compares only the captions and labels that row names, so a row states just
 * what its steps must set or keep. Frames come from the chainable Frame helper, all starting from
 * one normal-mode default.
 */
#include "displaymodel.h"
#include "meterframe.h"

#include <QtTest>

#include <optional>

using meterlink::MeterFrame;
using model::DisplayLabel;
using model::DisplayModel;
namespace flag = meterlink::flag;
namespace unit = meterlink::unit;
using L = DisplayLabel;

// One step fed to the model: a frame, shown as the link reads it, or the
// watchdog's off-line call (nullopt).
using Step = std::optional<MeterFrame>;
using Steps = QList<Step>;
using Captions = QList<QPair<DisplayLabel, QString>>;
using Labels = QList<DisplayLabel>;

// QTest::addColumn and QFETCH can only carry these list types as row data once they are declared
// as metatypes; without these lines the data columns would not compile.
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Captions)
Q_DECLARE_METATYPE(Labels)

namespace {

// A normal-mode frame in m/s, C and CMM with the lower line on temperature;
// the setters change one thing each.
struct Frame
{
    // An immediately called lambda builds the default, so every Frame starts from the same
    // normal-mode frame; fields not set here stay as a default MeterFrame leaves them.
    MeterFrame f = [] {
        MeterFrame m;
        m.firstReading = 1.0f;
        m.secondReading = 20.0f;
        m.velocityUnit = unit::velocityMs;
        m.flowUnit = unit::flowCmm;
        m.temperatureUnit = unit::temperatureC;
        return m;
    }();

    // Flags are ORed in rather than assigned, so flags added earlier in a chain add up; the
    // default 0 changes only the reading.
    Frame& upper(float raw, std::uint8_t firstFlags = 0)
    {
        f.firstReading = raw;
        f.firstFlags |= firstFlags;
        return *this;
    }
    Frame& lower(float raw, std::uint8_t secondFlags = 0)
    {
        f.secondReading = raw;
        f.secondFlags |= secondFlags;
        return *this;
    }
    Frame& velocityUnit(std::uint8_t code)
    {
        f.velocityUnit = code;
        return *this;
    }
    Frame& flowUnit(std::uint8_t code)
    {
        f.flowUnit = code;
        return *this;
    }
    Frame& temperatureUnit(std::uint8_t code)
    {
        f.temperatureUnit = code;
        return *this;
    }
    Frame& flow() { return select(1); }
    Frame& select(std::uint8_t line)
    {
        f.secondLineSelect = line;
        return *this;
    }
    Frame& firstFlags(std::uint8_t flags)
    {
        f.firstFlags |= flags;
        return *this;
    }
    // HOLD is a bit of holdFlags, the same byte that average() uses for its flow flag; both OR
    // into it, so they combine.
    Frame& hold()
    {
        f.holdFlags |= flag::hold;
        return *this;
    }
    // Average mode; the averaged quantities are given by their flags.
    Frame& average(bool velocity, bool flowAverage, bool temperature)
    {
        f.modeFlags |= flag::average;
        if (velocity)
            f.firstFlags |= flag::averageVelocity;
        if (flowAverage)
            f.holdFlags |= flag::averageFlow;
        if (temperature)
            f.secondFlags |= flag::averageTemperature;
        return *this;
    }
    // The implicit conversion lets a Frame stand directly in a Steps list as an engaged optional
    // holding a copy of f.
    operator Step() const { return f; }
};

// A nullopt step sends showFrame down the showOffline branch instead of readingOf.
const Step offline = std::nullopt;

// These are the labels a normal-mode frame keeps visible; rows reuse it to check that velocity and
// its unit stay shown.
const Labels normalLook{L::Label_VEL, L::Label_VEL_UNIT};

} // namespace

class TestDisplayModel : public QObject
{
    Q_OBJECT
private slots:
    void startsWithTheSegmentTestLook();
    void showFrame_data();
    void showFrame();
    void offlineKeepsEveryOtherLabel();
};

void TestDisplayModel::startsWithTheSegmentTestLook()
{
    // The expected captions are indexed by DisplayLabel value, so there must be one per label
    // below displayLabelCount; a new label needs a new entry here.
    const DisplayModel display(QLatin1Char('.'));
    const QStringList captions{"-0.000", "-0.000", "VEL", "HOLD", "km/h",  "X10",
                               "TEMP",   "C",      "CFM", "MAX",  "*MEAN", "X10"};
    for (int i = 0; i < model::displayLabelCount; ++i) {
        const auto which = DisplayLabel(i);
        QCOMPARE(display.caption(which), captions[i]);
        QVERIFY2(display.isVisible(which), model::displayLabelName(which));
    }
}

void TestDisplayModel::showFrame_data()
{
    // A label that appears in neither shown nor hidden goes unchecked, as does any caption a row
    // leaves out.
    QTest::addColumn<QString>("separator");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<Captions>("captions");
    QTest::addColumn<Labels>("shown");
    QTest::addColumn<Labels>("hidden");

    const QString dot = QStringLiteral(".");
    const QString comma = QStringLiteral(",");

    // 0.29f is stored just below 0.29, at 0.2899…, and m/s cuts to two decimals rather than
    // rounding, so it shows 0.28; with no average the MEAN label is hidden.
    QTest::newRow("m/s cuts the float nearest 0.29 to 0.28")
        << dot << Steps{Frame().upper(0.29f)}
        << Captions{{L::FIRSTLABEL, "0.28"}, {L::Label_VEL_UNIT, "m/s"}, {L::Label_X, " "}}
        << normalLook << Labels{L::Label_MEAN};
    QTest::newRow("m/s keeps the leading zero")
        << dot << Steps{Frame().upper(0.5f)} << Captions{{L::FIRSTLABEL, "0.5"}} << normalLook
        << Labels{};
    QTest::newRow("ft/min shows no decimals")
        << dot << Steps{Frame().velocityUnit(unit::velocityFtMin).upper(123.9f)}
        << Captions{{L::FIRSTLABEL, "123"}, {L::Label_VEL_UNIT, "ft/min"}} << normalLook
        << Labels{};
    QTest::newRow("km/h shows one decimal")
        << dot << Steps{Frame().velocityUnit(unit::velocityKmh).upper(12.34f)}
        << Captions{{L::FIRSTLABEL, "12.3"}, {L::Label_VEL_UNIT, "km/h"}} << normalLook << Labels{};
    QTest::newRow("knots shows one decimal")
        << dot << Steps{Frame().velocityUnit(unit::velocityKnots).upper(7.77f)}
        << Captions{{L::FIRSTLABEL, "7.7"}, {L::Label_VEL_UNIT, "knots"}} << normalLook << Labels{};
    // X10 divides by 10, so 123.4 becomes 12.34; the lower factor caption is a space because
    // secondFlags carries no factor.
    QTest::newRow("X10 divides the upper number")
        << dot << Steps{Frame().upper(123.4f, flag::x10)}
        << Captions{{L::FIRSTLABEL, "12.34"}, {L::Label_X, "X10"}, {L::Label_XX, " "}} << Labels{}
        << Labels{};
    // With both bits set the factor is 1000, so 3200 becomes 3.2, and the caption says X100.
    QTest::newRow("X10 with X100 shows X100 and divides by 1000")
        << dot << Steps{Frame().upper(3200.0f, flag::x10 | flag::x100)}
        << Captions{{L::FIRSTLABEL, "3.2"}, {L::Label_X, "X100"}} << Labels{} << Labels{};
    // On the default temperature line, 215.6 / 100 = 2.156 is cut to one decimal, giving 2.1.
    QTest::newRow("X100 divides the lower number")
        << dot << Steps{Frame().lower(215.6f, flag::x100)}
        << Captions{{L::SECONDLABEL, "2.1"}, {L::Label_XX, "X100"}, {L::Label_X, " "}} << Labels{}
        << Labels{};
    // 9.87f is 9.8699…, cut to three decimals as 9.869; selecting flow shows the flow unit and
    // hides the temperature unit.
    QTest::newRow("flow below 10 shows three decimals")
        << dot << Steps{Frame().flow().lower(9.87f)}
        << Captions{{L::SECONDLABEL, "9.869"}, {L::Label_FUN, "FLOW"}, {L::Label_FLOW_UNIT, "CMM"}}
        << Labels{L::Label_FLOW_UNIT, L::Label_VEL_UNIT} << Labels{L::Label_TEMP_UNIT};
    QTest::newRow("flow from 10 shows two decimals")
        << dot << Steps{Frame().flow().flowUnit(unit::flowCfm).lower(12.345f)}
        << Captions{{L::SECONDLABEL, "12.34"}, {L::Label_FLOW_UNIT, "CFM"}} << Labels{} << Labels{};
    QTest::newRow("flow from 100 shows one decimal")
        << dot << Steps{Frame().flow().lower(123.45f)} << Captions{{L::SECONDLABEL, "123.4"}}
        << Labels{} << Labels{};
    QTest::newRow("flow from 1000 shows no decimals")
        << dot << Steps{Frame().flow().lower(2000.5f)} << Captions{{L::SECONDLABEL, "2000"}}
        << Labels{} << Labels{};
    // Decimals are chosen after dividing: 98.7f / 10 ≈ 9.86999 is below 10, so it gets three
    // decimals (9.869), not the one a value near 100 would get.
    QTest::newRow("flow decimals follow the divided value")
        << dot << Steps{Frame().flow().lower(98.7f, flag::x10)}
        << Captions{{L::SECONDLABEL, "9.869"}, {L::Label_XX, "X10"}} << Labels{} << Labels{};
    // The second frame, without flow(), brings the lower line back to temperature and hides the
    // flow unit that the first step showed.
    QTest::newRow("temperature in F shows one decimal")
        << dot << Steps{Frame().flow(), Frame().temperatureUnit(unit::temperatureF).lower(21.56f)}
        << Captions{{L::SECONDLABEL, "21.5"}, {L::Label_FUN, "TEMP"}, {L::Label_TEMP_UNIT, "F"}}
        << Labels{L::Label_TEMP_UNIT} << Labels{L::Label_FLOW_UNIT};
    QTest::newRow("negative lower value shows 0")
        << dot << Steps{Frame().lower(-3.5f)} << Captions{{L::SECONDLABEL, "0"}} << Labels{}
        << Labels{};
    QTest::newRow("HOLD flag shows HOLD")
        << dot << Steps{Frame().hold()} << Captions{} << Labels{L::Label_HOLD} << Labels{};
    // HOLD follows each frame: a later frame without the flag hides it again, so the label is not
    // latched.
    QTest::newRow("HOLD clear hides HOLD")
        << dot << Steps{Frame().hold(), Frame()} << Captions{} << Labels{} << Labels{L::Label_HOLD};
    QTest::newRow("MAX alone") << dot << Steps{Frame().firstFlags(flag::max)}
                               << Captions{{L::Label_MAXMIN, "MAX"}} << Labels{} << Labels{};
    // When both bits are set, MIN wins over MAX.
    QTest::newRow("MAX and MIN end as MIN")
        << dot << Steps{Frame().firstFlags(flag::max | flag::min)}
        << Captions{{L::Label_MAXMIN, "MIN"}} << Labels{} << Labels{};
    // A frame with neither flag blanks the caption to a space rather than keeping the earlier MAX.
    QTest::newRow("neither MAX nor MIN is a space")
        << dot << Steps{Frame().firstFlags(flag::max), Frame()} << Captions{{L::Label_MAXMIN, " "}}
        << Labels{} << Labels{};

    // Unknown codes and line selections leave what they would set.
    QTest::newRow("unknown velocity code keeps number and unit, sets visibility")
        << dot
        << Steps{Frame().upper(1.23f), Frame().average(false, false, true).upper(25.47f),
                 Frame().velocityUnit(0x86).upper(9.99f)}
        << Captions{{L::FIRSTLABEL, "25.4"}, {L::Label_VEL_UNIT, "m/s"}} << normalLook
        << Labels{L::Label_MEAN};
    // CFM is the startup segment-test caption, since no earlier frame set a flow unit; the unknown
    // code leaves it while the number is still set.
    QTest::newRow("unknown flow code keeps the unit caption")
        << dot << Steps{Frame().flow().flowUnit(0x86).lower(5.5f)}
        << Captions{{L::SECONDLABEL, "5.5"}, {L::Label_FLOW_UNIT, "CFM"}}
        << Labels{L::Label_FLOW_UNIT} << Labels{};
    // The first step sets F; the unknown code keeps it, but 30.0 is still written, without a zero
    // tail, as 30.
    QTest::newRow("unknown temperature code keeps the unit caption")
        << dot
        << Steps{Frame().temperatureUnit(unit::temperatureF),
                 Frame().temperatureUnit(0x86).lower(30.0f)}
        << Captions{{L::SECONDLABEL, "30"}, {L::Label_TEMP_UNIT, "F"}} << Labels{} << Labels{};
    // Selection 2 is neither temperature nor flow, so the second frame's 99.0 is dropped and 12.34
    // and FLOW from the first frame remain.
    QTest::newRow("secondLineSelect 2 keeps the whole lower line")
        << dot << Steps{Frame().flow().lower(12.345f), Frame().select(2).lower(99.0f)}
        << Captions{{L::SECONDLABEL, "12.34"}, {L::Label_FUN, "FLOW"}} << Labels{L::Label_FLOW_UNIT}
        << Labels{L::Label_TEMP_UNIT};

    // Averaged velocity puts velocity on both lines: 12.34 and 5.67 in km/h are cut to one decimal
    // each, and MEAN replaces VEL.
    QTest::newRow("average of velocity")
        << dot
        << Steps{Frame()
                     .average(true, false, false)
                     .velocityUnit(unit::velocityKmh)
                     .upper(12.34f)
                     .lower(5.67f)}
        << Captions{{L::FIRSTLABEL, "12.3"},
                    {L::SECONDLABEL, "5.6"},
                    {L::Label_FUN, "VEL"},
                    {L::Label_VEL_UNIT, "km/h"}}
        << Labels{L::Label_MEAN, L::Label_VEL_UNIT}
        << Labels{L::Label_VEL, L::Label_TEMP_UNIT, L::Label_FLOW_UNIT};
    // With an unknown unit both numbers keep the startup -0.000 and the unit keeps the startup
    // km/h, while VEL is still hidden.
    QTest::newRow("average of velocity with unknown code keeps numbers and unit")
        << dot << Steps{Frame().average(true, false, false).velocityUnit(0x86).upper(12.34f)}
        << Captions{{L::FIRSTLABEL, "-0.000"},
                    {L::SECONDLABEL, "-0.000"},
                    {L::Label_VEL_UNIT, "km/h"},
                    {L::Label_FUN, "VEL"}}
        << Labels{L::Label_VEL_UNIT} << Labels{L::Label_VEL};
    // The upper number takes flow's decimals: 123.45 is from 100, so it gets one decimal, 123.4,
    // not the two that m/s would give.
    QTest::newRow("average of flow") << dot
                                     << Steps{Frame()
                                                  .average(false, true, false)
                                                  .flowUnit(unit::flowCfm)
                                                  .upper(123.45f)
                                                  .lower(9.87f)}
                                     << Captions{{L::FIRSTLABEL, "123.4"},
                                                 {L::SECONDLABEL, "9.869"},
                                                 {L::Label_FUN, "FLOW"},
                                                 {L::Label_FLOW_UNIT, "CFM"}}
                                     << Labels{L::Label_MEAN, L::Label_FLOW_UNIT}
                                     << Labels{L::Label_VEL, L::Label_VEL_UNIT, L::Label_TEMP_UNIT};
    // Temperature takes precedence over the other average flags: the lower 9.87 gets temperature's
    // one decimal, 9.8, and the velocity and flow units hide.
    QTest::newRow("all three average flags end as temperature")
        << dot << Steps{Frame().average(true, true, true).upper(12.34f).lower(9.87f)}
        << Captions{{L::FIRSTLABEL, "12.3"},
                    {L::SECONDLABEL, "9.8"},
                    {L::Label_FUN, "TEMP"},
                    {L::Label_TEMP_UNIT, "C"}}
        << Labels{L::Label_MEAN, L::Label_TEMP_UNIT}
        << Labels{L::Label_VEL, L::Label_VEL_UNIT, L::Label_FLOW_UNIT};
    // Without a quantity flag no number is written and FUN keeps its startup TEMP; only the MEAN
    // and VEL labels change visibility.
    QTest::newRow("average without a quantity only swaps MEAN and VEL")
        << dot << Steps{Frame().average(false, false, false).upper(5.0f)}
        << Captions{{L::FIRSTLABEL, "-0.000"}, {L::Label_FUN, "TEMP"}}
        << Labels{L::Label_MEAN, L::Label_VEL_UNIT, L::Label_TEMP_UNIT, L::Label_FLOW_UNIT}
        << Labels{L::Label_VEL};

    // The first valid frame after going off-line overwrites both OFF and LINE.
    QTest::newRow("next frame after OFF LINE sets the numbers")
        << dot << Steps{Frame(), offline, Frame().upper(2.5f).lower(21.0f)}
        << Captions{{L::FIRSTLABEL, "2.5"}, {L::SECONDLABEL, "21"}} << Labels{} << Labels{};
    // An unknown velocity code leaves the upper OFF in place while the lower number is still set
    // to 21.
    QTest::newRow("unknown velocity code after OFF LINE keeps OFF")
        << dot << Steps{Frame(), offline, Frame().velocityUnit(0x86).lower(21.0f)}
        << Captions{{L::FIRSTLABEL, "OFF"}, {L::SECONDLABEL, "21"}} << Labels{} << Labels{};

    QTest::newRow("comma separator in the upper number")
        << comma << Steps{Frame().upper(0.5f)} << Captions{{L::FIRSTLABEL, "0,5"}} << Labels{}
        << Labels{};
    // ft/min has no decimals, so 2000.5 shows as 2000 with no separator, while the flow line's
    // 12.345 uses the comma: 12,34.
    QTest::newRow("comma separator in flow, none in a whole number")
        << comma
        << Steps{Frame().flow().upper(2000.5f, 0).lower(12.345f).velocityUnit(unit::velocityFtMin)}
        << Captions{{L::FIRSTLABEL, "2000"}, {L::SECONDLABEL, "12,34"}} << Labels{} << Labels{};
}

void TestDisplayModel::showFrame()
{
    QFETCH(QString, separator);
    QFETCH(Steps, steps);
    QFETCH(Captions, captions);
    QFETCH(Labels, shown);
    QFETCH(Labels, hidden);

    // Only the first character of the separator column reaches the model.
    DisplayModel display(separator.at(0));
    for (const Step& step : steps) {
        if (step)
            display.showFrame(meterlink::readingOf(*step));
        else
            display.showOffline();
    }
    for (const auto& [which, caption] : captions)
        QCOMPARE(display.caption(which), caption);
    for (const DisplayLabel which : shown)
        QVERIFY2(display.isVisible(which), model::displayLabelName(which));
    for (const DisplayLabel which : hidden)
        QVERIFY2(!display.isVisible(which), model::displayLabelName(which));
}

void TestDisplayModel::offlineKeepsEveryOtherLabel()
{
    DisplayModel display(QLatin1Char('.'));
    // Average flow, HOLD and X10 put several labels in non-startup states, so an off-line call
    // that reset them would be caught.
    display.showFrame(
        meterlink::readingOf(Frame().average(false, true, false).hold().firstFlags(flag::x10).f));
    // This snapshot holds every label's caption and visibility before the off-line call.
    QList<model::LabelState> before;
    for (int i = 0; i < model::displayLabelCount; ++i)
        before << display.label(DisplayLabel(i));

    display.showOffline();

    QCOMPARE(display.caption(L::FIRSTLABEL), QStringLiteral("OFF"));
    QCOMPARE(display.caption(L::SECONDLABEL), QStringLiteral("LINE"));
    // Indices 0 and 1 are the two numbers, checked above as OFF and LINE; every other label must
    // come through unchanged.
    for (int i = 2; i < model::displayLabelCount; ++i) {
        const auto which = DisplayLabel(i);
        QCOMPARE(display.caption(which), before[i].caption);
        QCOMPARE(display.isVisible(which), before[i].visible);
    }
}

QTEST_GUILESS_MAIN(TestDisplayModel)
#include "test_displaymodel.moc"

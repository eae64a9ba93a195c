/*
 * Turns each decoded meter reading into the caption and visibility of the twelve LCD labels.
 * showFrame first sets the annunciators that both modes share (hold, max/min and the multipliers
 * of both lines), then hands over to showAverage or showNormal by display mode. Those two take
 * unit captions and decimals from the lookups below and format numbers with truncatedText, using
 * the separator given at construction. All state is one array of labels indexed by the enum's
 * value, so DisplayLabel's order, displayLabelCount, the name table and the start captions must
 * stay in step.
 */
#include "displaymodel.h"

#include "numbertext.h"

namespace model {
namespace {

using meterlink::FlowUnit;
using meterlink::Multiplier;
using meterlink::TemperatureUnit;
using meterlink::VelocityUnit;

// A velocity unit's caption and its number of decimals; callers leave the unit label and the
// number untouched when the caption is null.
struct UnitFormat
{
    const char* caption = nullptr; // nullptr: the unit is not known
    int decimals = 0;
};

// Unknown, or any value outside the listed cases, leaves the switch and returns the empty format
// with its null caption.
UnitFormat velocityFormat(VelocityUnit unit)
{
    switch (unit) {
    case VelocityUnit::MetresPerSecond:
        return {"m/s", 2};
    case VelocityUnit::FeetPerMinute:
        return {"ft/min", 0};
    case VelocityUnit::KilometresPerHour:
        return {"km/h", 1};
    case VelocityUnit::MilesPerHour:
        return {"MPH", 1};
    case VelocityUnit::Knots:
        return {"knots", 1};
    case VelocityUnit::Unknown:
        break;
    }
    return {};
}

// Null for Unknown or any unlisted value, so the caller keeps the flow unit label's previous
// caption.
const char* flowCaption(FlowUnit unit)
{
    switch (unit) {
    case FlowUnit::CubicMetresPerMinute:
        return "CMM";
    case FlowUnit::CubicFeetPerMinute:
        return "CFM";
    case FlowUnit::Unknown:
        break;
    }
    return nullptr;
}

// Null for Unknown or any unlisted value, so the caller keeps the temperature unit label's
// previous caption.
const char* temperatureCaption(TemperatureUnit unit)
{
    switch (unit) {
    case TemperatureUnit::Celsius:
        return "C";
    case TemperatureUnit::Fahrenheit:
        return "F";
    case TemperatureUnit::Unknown:
        break;
    }
    return nullptr;
}

// One decimal for temperature in both units and in both display modes.
constexpr int temperatureDecimals = 1;

// The multiplier annunciator of one display line.
QString multiplierCaption(Multiplier multiplier)
{
    // None, or any unlisted value, gives a single blank rather than an empty text.
    switch (multiplier) {
    case Multiplier::X10:
        return QStringLiteral("X10");
    case Multiplier::X100:
        return QStringLiteral("X100");
    case Multiplier::None:
        break;
    }
    return QStringLiteral(" ");
}

// The MAX / MIN annunciator: MIN when both are lit.
QString maxMinCaption(const meterlink::Annunciators& annunciators)
{
    if (annunciators.min)
        return QStringLiteral("MIN");
    if (annunciators.max)
        return QStringLiteral("MAX");
    return QStringLiteral(" ");
}

} // namespace

const char* displayLabelName(DisplayLabel label)
{
    // Indexed by the enum's value, so the entries follow DisplayLabel's order, and label must be
    // one of its twelve enumerators.
    static const char* const names[displayLabelCount] = {
        "FIRSTLABEL",      "SECONDLABEL",  "Label_VEL",  "Label_HOLD",
        "Label_VEL_UNIT",  "Label_X",      "Label_FUN",  "Label_TEMP_UNIT",
        "Label_FLOW_UNIT", "Label_MAXMIN", "Label_MEAN", "Label_XX",
    };
    return names[int(label)];
}

DisplayModel::DisplayModel(QChar decimalSeparator) : m_separator(decimalSeparator)
{
    // The segment-test look: both numbers read "-0.000" and every label is visible with a sample
    // caption, in DisplayLabel's order.
    const QString startCaptions[displayLabelCount] = {
        QStringLiteral("-0.000"), QStringLiteral("-0.000"), QStringLiteral("VEL"),
        QStringLiteral("HOLD"),   QStringLiteral("km/h"),   QStringLiteral("X10"),
        QStringLiteral("TEMP"),   QStringLiteral("C"),      QStringLiteral("CFM"),
        QStringLiteral("MAX"),    QStringLiteral("*MEAN"),  QStringLiteral("X10"),
    };
    for (int i = 0; i < displayLabelCount; ++i)
        m_labels[std::size_t(i)] = LabelState{startCaptions[i], true};
}

const LabelState& DisplayModel::label(DisplayLabel which) const
{
    return m_labels[std::size_t(which)];
}

LabelState& DisplayModel::at(DisplayLabel which)
{
    return m_labels[std::size_t(which)];
}

void DisplayModel::setCaption(DisplayLabel which, const QString& caption)
{
    at(which).caption = caption;
}

void DisplayModel::setVisible(DisplayLabel which, bool visible)
{
    at(which).visible = visible;
}

// Flow decimals follow the magnitude of the value that is shown.
QString DisplayModel::flowText(float value) const
{
    // For example, 9.5 gets 3 decimals, 42.7 gets 2, 250 gets 1, and 1000 or more gets 0. Negative
    // values are below 10.0f, so they get 3.
    int decimals = 0;
    if (value < 10.0f)
        decimals = 3;
    else if (value < 100.0f)
        decimals = 2;
    else if (value < 1000.0f)
        decimals = 1;
    return truncatedText(value, decimals, m_separator);
}

void DisplayModel::showFrame(const meterlink::MeterReading& reading)
{
    using L = DisplayLabel;
    // These four labels are set on every frame, whatever the mode or units.
    setVisible(L::Label_HOLD, reading.annunciators.hold);
    setCaption(L::Label_MAXMIN, maxMinCaption(reading.annunciators));
    setCaption(L::Label_X, multiplierCaption(reading.upper.multiplier));
    setCaption(L::Label_XX, multiplierCaption(reading.lower.multiplier));
    // Every mode other than Average goes to showNormal.
    if (reading.mode == meterlink::DisplayMode::Average)
        showAverage(reading);
    else
        showNormal(reading);
}

// Both lines show the averaged quantity; each one marked is shown in turn, so
// the last decides.
void DisplayModel::showAverage(const meterlink::MeterReading& reading)
{
    using L = DisplayLabel;
    // The averaged flags are not exclusive. With velocity and flow both set, the flow block runs
    // second, so Label_FUN reads "FLOW", only the flow unit label is visible, and both numbers are
    // in flow format.
    const float upper = reading.upper.value;
    const float lower = reading.lower.value;
    setVisible(L::Label_MEAN, true);
    setVisible(L::Label_VEL, false);
    // With an unknown velocity unit the unit label is still made visible, but it keeps its old
    // caption and both numbers keep their old text.
    if (reading.averaged.velocity) {
        setCaption(L::Label_FUN, QStringLiteral("VEL"));
        setVisible(L::Label_VEL_UNIT, true);
        setVisible(L::Label_TEMP_UNIT, false);
        setVisible(L::Label_FLOW_UNIT, false);
        const UnitFormat velocity = velocityFormat(reading.velocityUnit);
        if (velocity.caption) {
            setCaption(L::Label_VEL_UNIT, QString::fromLatin1(velocity.caption));
            setCaption(L::FIRSTLABEL, truncatedText(upper, velocity.decimals, m_separator));
            setCaption(L::SECONDLABEL, truncatedText(lower, velocity.decimals, m_separator));
        }
    }
    if (reading.averaged.flow) {
        setCaption(L::Label_FUN, QStringLiteral("FLOW"));
        setVisible(L::Label_VEL_UNIT, false);
        setVisible(L::Label_TEMP_UNIT, false);
        setVisible(L::Label_FLOW_UNIT, true);
        if (const char* unit = flowCaption(reading.flowUnit))
            setCaption(L::Label_FLOW_UNIT, QString::fromLatin1(unit));
        setCaption(L::SECONDLABEL, flowText(lower));
        setCaption(L::FIRSTLABEL, flowText(upper));
    }
    if (reading.averaged.temperature) {
        setCaption(L::Label_FUN, QStringLiteral("TEMP"));
        setVisible(L::Label_VEL_UNIT, false);
        setVisible(L::Label_TEMP_UNIT, true);
        setVisible(L::Label_FLOW_UNIT, false);
        if (const char* unit = temperatureCaption(reading.temperatureUnit))
            setCaption(L::Label_TEMP_UNIT, QString::fromLatin1(unit));
        setCaption(L::FIRSTLABEL, truncatedText(upper, temperatureDecimals, m_separator));
        setCaption(L::SECONDLABEL, truncatedText(lower, temperatureDecimals, m_separator));
    }
}

// The velocity above, the selected quantity below.
void DisplayModel::showNormal(const meterlink::MeterReading& reading)
{
    using L = DisplayLabel;
    // Label_VEL_UNIT is shown here even for an unknown unit; it then keeps its previous caption,
    // and FIRSTLABEL keeps its previous number.
    setVisible(L::Label_MEAN, false);
    setVisible(L::Label_VEL, true);
    setVisible(L::Label_VEL_UNIT, true);
    const UnitFormat velocity = velocityFormat(reading.velocityUnit);
    if (velocity.caption) {
        setCaption(L::Label_VEL_UNIT, QString::fromLatin1(velocity.caption));
        setCaption(L::FIRSTLABEL,
                   truncatedText(reading.upper.value, velocity.decimals, m_separator));
    }
    // Unchanged leaves Label_FUN, both lower-line unit labels and SECONDLABEL exactly as an
    // earlier frame set them.
    switch (reading.lowerLine) {
    case meterlink::LowerLine::Temperature:
        setCaption(L::Label_FUN, QStringLiteral("TEMP"));
        setVisible(L::Label_TEMP_UNIT, true);
        setVisible(L::Label_FLOW_UNIT, false);
        if (const char* unit = temperatureCaption(reading.temperatureUnit))
            setCaption(L::Label_TEMP_UNIT, QString::fromLatin1(unit));
        setCaption(L::SECONDLABEL,
                   truncatedText(reading.lower.value, temperatureDecimals, m_separator));
        break;
    case meterlink::LowerLine::Flow:
        setCaption(L::Label_FUN, QStringLiteral("FLOW"));
        setVisible(L::Label_TEMP_UNIT, false);
        setVisible(L::Label_FLOW_UNIT, true);
        if (const char* unit = flowCaption(reading.flowUnit))
            setCaption(L::Label_FLOW_UNIT, QString::fromLatin1(unit));
        setCaption(L::SECONDLABEL, flowText(reading.lower.value));
        break;
    case meterlink::LowerLine::Unchanged:
        break;
    }
}

void DisplayModel::showOffline()
{
    // Only the two numbers change. A later frame writes over FIRSTLABEL only when its velocity
    // unit is known, and over SECONDLABEL only when its lower line is not Unchanged.
    setCaption(DisplayLabel::FIRSTLABEL, QStringLiteral("OFF"));
    setCaption(DisplayLabel::SECONDLABEL, QStringLiteral("LINE"));
}

} // namespace model

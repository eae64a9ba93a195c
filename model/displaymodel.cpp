#include "displaymodel.h"

#include "numbertext.h"

#include <cstdint>

namespace model {
namespace {

using meterlink::isSet;
namespace flag = meterlink::flag;
namespace unit = meterlink::unit;

struct UnitFormat
{
    const char* caption = nullptr; // nullptr: the code is not recognised
    int decimals = 0;
};

UnitFormat velocityFormat(std::uint8_t code)
{
    switch (code) {
    case unit::velocityMs:
        return {"m/s", 2};
    case unit::velocityFtMin:
        return {"ft/min", 0};
    case unit::velocityKmh:
        return {"km/h", 1};
    case unit::velocityMph:
        return {"MPH", 1};
    case unit::velocityKnots:
        return {"knots", 1};
    default:
        return {};
    }
}

const char* flowCaption(std::uint8_t code)
{
    switch (code) {
    case unit::flowCmm:
        return "CMM";
    case unit::flowCfm:
        return "CFM";
    default:
        return nullptr;
    }
}

const char* temperatureCaption(std::uint8_t code)
{
    switch (code) {
    case unit::temperatureC:
        return "C";
    case unit::temperatureF:
        return "F";
    default:
        return nullptr;
    }
}

constexpr int temperatureDecimals = 1;

// The multiplier annunciator of one display line.
QString multiplierCaption(std::uint8_t lineFlags)
{
    QString caption = QStringLiteral(" ");
    if (isSet(lineFlags, flag::x10))
        caption = QStringLiteral("X10");
    if (isSet(lineFlags, flag::x100))
        caption = QStringLiteral("X100");
    return caption;
}

} // namespace

const char* displayLabelName(DisplayLabel label)
{
    static const char* const names[displayLabelCount] = {
        "FIRSTLABEL",      "SECONDLABEL",  "Label_VEL",  "Label_HOLD",
        "Label_VEL_UNIT",  "Label_X",      "Label_FUN",  "Label_TEMP_UNIT",
        "Label_FLOW_UNIT", "Label_MAXMIN", "Label_MEAN", "Label_XX",
    };
    return names[int(label)];
}

DisplayModel::DisplayModel(QChar decimalSeparator) : m_separator(decimalSeparator)
{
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
    int decimals = 0;
    if (value < 10.0f)
        decimals = 3;
    else if (value < 100.0f)
        decimals = 2;
    else if (value < 1000.0f)
        decimals = 1;
    return truncatedText(value, decimals, m_separator);
}

void DisplayModel::showFrame(const meterlink::MeterFrame& frame)
{
    using L = DisplayLabel;
    const float upper = meterlink::displayReading(frame.firstReading, frame.firstFlags);
    const float lower = meterlink::displayReading(frame.secondReading, frame.secondFlags);

    setVisible(L::Label_HOLD, isSet(frame.holdFlags, flag::hold));

    const bool max = isSet(frame.firstFlags, flag::max);
    const bool min = isSet(frame.firstFlags, flag::min);
    if (!max && !min) {
        setCaption(L::Label_MAXMIN, QStringLiteral(" "));
    } else {
        if (max)
            setCaption(L::Label_MAXMIN, QStringLiteral("MAX"));
        if (min)
            setCaption(L::Label_MAXMIN, QStringLiteral("MIN"));
    }

    setCaption(L::Label_X, multiplierCaption(frame.firstFlags));
    setCaption(L::Label_XX, multiplierCaption(frame.secondFlags));

    const UnitFormat velocity = velocityFormat(frame.velocityUnit);
    const char* const flowUnit = flowCaption(frame.flowUnit);
    const char* const temperatureUnit = temperatureCaption(frame.temperatureUnit);

    if (isSet(frame.modeFlags, flag::average)) {
        setVisible(L::Label_MEAN, true);
        setVisible(L::Label_VEL, false);
        if (isSet(frame.firstFlags, flag::averageVelocity)) {
            setCaption(L::Label_FUN, QStringLiteral("VEL"));
            setVisible(L::Label_VEL_UNIT, true);
            setVisible(L::Label_TEMP_UNIT, false);
            setVisible(L::Label_FLOW_UNIT, false);
            if (velocity.caption) {
                setCaption(L::Label_VEL_UNIT, QString::fromLatin1(velocity.caption));
                setCaption(L::FIRSTLABEL, truncatedText(upper, velocity.decimals, m_separator));
                setCaption(L::SECONDLABEL, truncatedText(lower, velocity.decimals, m_separator));
            }
        }
        if (isSet(frame.holdFlags, flag::averageFlow)) {
            setCaption(L::Label_FUN, QStringLiteral("FLOW"));
            setVisible(L::Label_VEL_UNIT, false);
            setVisible(L::Label_TEMP_UNIT, false);
            setVisible(L::Label_FLOW_UNIT, true);
            if (flowUnit)
                setCaption(L::Label_FLOW_UNIT, QString::fromLatin1(flowUnit));
            setCaption(L::SECONDLABEL, flowText(lower));
            setCaption(L::FIRSTLABEL, flowText(upper));
        }
        if (isSet(frame.secondFlags, flag::averageTemperature)) {
            setCaption(L::Label_FUN, QStringLiteral("TEMP"));
            setVisible(L::Label_VEL_UNIT, false);
            setVisible(L::Label_TEMP_UNIT, true);
            setVisible(L::Label_FLOW_UNIT, false);
            if (temperatureUnit)
                setCaption(L::Label_TEMP_UNIT, QString::fromLatin1(temperatureUnit));
            setCaption(L::FIRSTLABEL, truncatedText(upper, temperatureDecimals, m_separator));
            setCaption(L::SECONDLABEL, truncatedText(lower, temperatureDecimals, m_separator));
        }
        return;
    }

    setVisible(L::Label_MEAN, false);
    setVisible(L::Label_VEL, true);
    setVisible(L::Label_VEL_UNIT, true);
    if (velocity.caption) {
        setCaption(L::Label_VEL_UNIT, QString::fromLatin1(velocity.caption));
        setCaption(L::FIRSTLABEL, truncatedText(upper, velocity.decimals, m_separator));
    }
    if (frame.secondLineSelect == 0) {
        setCaption(L::Label_FUN, QStringLiteral("TEMP"));
        setVisible(L::Label_TEMP_UNIT, true);
        setVisible(L::Label_FLOW_UNIT, false);
        if (temperatureUnit)
            setCaption(L::Label_TEMP_UNIT, QString::fromLatin1(temperatureUnit));
        setCaption(L::SECONDLABEL, truncatedText(lower, temperatureDecimals, m_separator));
    } else if (frame.secondLineSelect == 1) {
        setCaption(L::Label_FUN, QStringLiteral("FLOW"));
        setVisible(L::Label_TEMP_UNIT, false);
        setVisible(L::Label_FLOW_UNIT, true);
        if (flowUnit)
            setCaption(L::Label_FLOW_UNIT, QString::fromLatin1(flowUnit));
        setCaption(L::SECONDLABEL, flowText(lower));
    }
}

void DisplayModel::showOffline()
{
    setCaption(DisplayLabel::FIRSTLABEL, QStringLiteral("OFF"));
    setCaption(DisplayLabel::SECONDLABEL, QStringLiteral("LINE"));
}

} // namespace model

/*
 * Builds one spoken sentence from the display's label captions and visibility. It first checks for
 * the OFF LINE and segment-test looks, then collects phrases for the two readings, the area, hold
 * and max/min, joins them with commas and capitalises the first letter.
 */
#include "readingtext.h"

#include "texts.h"

#include <QStringList>

namespace {

using model::DisplayLabel;

// Only the captions C and F gain the degree sign: "C" becomes "°C", while m/s or CMM pass through
// unchanged.
QString spokenUnit(const QString& caption)
{
    if (caption == QLatin1String("C") || caption == QLatin1String("F"))
        return QStringLiteral("°") + caption;
    return caption;
}

// "times 10" for a shown X10, nothing for a blank multiplier.
QString multiplier(const model::DisplayModel& display, DisplayLabel label, lang::Edition edition)
{
    const QString caption = display.caption(label).trimmed();
    // A visible "X10" gives a space plus the times text filled with "10"; a hidden label, or a
    // caption not starting with X, adds nothing.
    if (!display.isVisible(label) || !caption.startsWith(QLatin1Char('X')))
        return {};
    return QLatin1Char(' ') + lang::text(lang::TXT_ACC_READ_TIMES, edition).arg(caption.mid(1));
}

// The unit label of the quantity that Label_FUN names, and the text that tells it.
struct Quantity
{
    lang::TextId reading;
    DisplayLabel unit;
};

// Any other function caption, an empty one included, is told as a temperature.
Quantity quantityOf(const QString& function)
{
    if (function == QLatin1String("FLOW"))
        return {lang::TXT_ACC_READ_FLOW, DisplayLabel::Label_FLOW_UNIT};
    if (function == QLatin1String("VEL"))
        return {lang::TXT_ACC_READ_VELOCITY, DisplayLabel::Label_VEL_UNIT};
    return {lang::TXT_ACC_READ_TEMPERATURE, DisplayLabel::Label_TEMP_UNIT};
}

QString capitalised(QString sentence)
{
    if (!sentence.isEmpty())
        sentence[0] = sentence[0].toUpper();
    return sentence;
}

} // namespace

QString meterReadingText(const model::DisplayModel& display, lang::Edition edition,
                         const QString& area)
{
    const QString first = display.caption(DisplayLabel::FIRSTLABEL);
    const QString second = display.caption(DisplayLabel::SECONDLABEL);
    if (first == QLatin1String("OFF") && second == QLatin1String("LINE"))
        return capitalised(lang::text(lang::TXT_ACC_READ_OFFLINE, edition));
    // The segment test: every annunciator and "-0.000" twice.
    if (first == QLatin1String("-0.000") && second == QLatin1String("-0.000"))
        return capitalised(lang::text(lang::TXT_ACC_READ_WAITING, edition));

    const Quantity lower = quantityOf(display.caption(DisplayLabel::Label_FUN));
    QStringList parts;
    if (display.isVisible(DisplayLabel::Label_MEAN)) {
        const QString unit = spokenUnit(display.caption(lower.unit));
        // The reading text is filled with empty arguments and trimmed, so only its quantity words
        // remain as the subject of the average sentence.
        const QString quantity = lang::text(lower.reading, edition).arg(QString(), QString());
        parts << lang::text(lang::TXT_ACC_READ_AVERAGE, edition)
                     .arg(quantity.trimmed(),
                          first + QLatin1Char(' ') + unit +
                              multiplier(display, DisplayLabel::Label_X, edition),
                          second + QLatin1Char(' ') + unit +
                              multiplier(display, DisplayLabel::Label_XX, edition));
    } else {
        // Without MEAN the upper line is always told as a velocity with the unit caption as shown,
        // and the lower line as the quantity that FUN names.
        parts << lang::text(lang::TXT_ACC_READ_VELOCITY, edition)
                         .arg(first, display.caption(DisplayLabel::Label_VEL_UNIT)) +
                     multiplier(display, DisplayLabel::Label_X, edition);
        parts << lang::text(lower.reading, edition)
                         .arg(second, spokenUnit(display.caption(lower.unit))) +
                     multiplier(display, DisplayLabel::Label_XX, edition);
    }
    // The area is told only after a flow reading, and only when a text was given.
    if (lower.reading == lang::TXT_ACC_READ_FLOW && !area.isEmpty())
        parts << lang::text(lang::TXT_ACC_READ_AREA, edition).arg(area);
    if (display.isVisible(DisplayLabel::Label_HOLD))
        parts << lang::text(lang::TXT_ACC_READ_HOLD, edition);
    const QString maxMin = display.caption(DisplayLabel::Label_MAXMIN);
    // A MAXMIN caption other than MAX or MIN adds no phrase.
    if (maxMin == QLatin1String("MAX"))
        parts << lang::text(lang::TXT_ACC_READ_MAX, edition);
    else if (maxMin == QLatin1String("MIN"))
        parts << lang::text(lang::TXT_ACC_READ_MIN, edition);
    return capitalised(parts.join(QStringLiteral(", ")));
}

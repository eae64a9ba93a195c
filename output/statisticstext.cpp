/*
 * Builds the tab-separated statistics text by appending to one QString, with each row ended by LF.
 * It writes a header row from the edition's list, then one row per channel with its sample count
 * and four figures, then two rows of seconds.
 */
#include "statisticstext.h"

#include "numbertext.h"
#include "stretchstatistics.h"
#include "texts.h"

namespace output {
namespace {

constexpr QLatin1Char tab('\t');
constexpr QLatin1Char newline('\n');

// The export's columns: number, date, time, then the four channels.
constexpr int firstChannelColumn = 3;

} // namespace

QString statisticsText(const model::StretchStatistics& statistics, const OutputFormat& format)
{
    const QChar separator = format.decimalSeparator;
    QString text = lang::textList(lang::TXT_STATS_HEADER, format.edition).join(tab);
    text += newline;
    const QStringList columns = lang::textList(lang::TXT_EXPORT_HEADER, format.edition);
    for (const model::Channel channel : model::allChannels) {
        const model::ChannelStatistics& figures = statistics.channel[channel];
        // The channel's name is the export header's column after number, date and time.
        // QStringList::value gives an empty name if the list is shorter.
        text += columns.value(firstChannelColumn + channel);
        text += tab;
        text += QString::number(figures.count);
        for (const double value :
             {figures.minimum, figures.maximum, figures.mean, figures.standardDeviation}) {
            text += tab;
            // With no samples the four figures stay empty cells, but their tabs are still written
            // so the columns line up.
            if (figures.count > 0)
                model::appendNumberText(text, value, separator);
        }
        text += newline;
    }
    const auto timeRow = [&](lang::TextId label, qint64 seconds) {
        text += lang::text(label, format.edition);
        text += tab;
        // Untimed statistics keep the label and leave the cell empty, so the text always has the
        // same rows.
        if (statistics.timed)
            text += QString::number(seconds);
        text += newline;
    };
    timeRow(lang::TXT_STATS_DURATION, statistics.durationSeconds);
    timeRow(lang::TXT_STATS_NOT_COVERED, statistics.secondsNotCovered);
    return text;
}

} // namespace output

/*
 * Turns a stretch's statistics into the rows and captions the stretch panel shows. It picks the
 * shown channels in channel order as columns, each with a unit caption and a spoken caption. It
 * then adds a samples row and a duration row, each with one cell. Next come minimum, maximum, mean
 * and standard deviation, with one cell per column. A seconds-not-covered row follows only for
 * timed stretches with gaps. Missing figures appear as a dash.
 */
#include "stretchtable.h"

#include "graphreadout.h"
#include "numbertext.h"
#include "stretchstatistics.h"
#include "texts.h"

namespace graph {
namespace {

// The places of the names in TXT_STATS_HEADER.
enum HeaderColumn { samplesName = 1, minimumName, maximumName, meanName, deviationName };

QString shortNumber(double value, QChar separator)
{
    return model::numberText(QString::number(value, 'g', 6).toDouble(), separator);
}

} // namespace

StretchTable stretchTable(const model::StretchStatistics& statistics,
                          const std::array<bool, model::channelCount>& channelShown,
                          QChar decimalSeparator, lang::Edition edition)
{
    StretchTable table;
    // Columns follow allChannels order, skipping hidden channels, so captions, spokenCaptions and
    // channels stay index-aligned.
    for (const model::Channel channel : model::allChannels) {
        if (!channelShown[std::size_t(channel)])
            continue;
        table.channels.push_back(channel);
        table.captions << model::SampleStore::unit(channel);
        // The spoken caption joins the channel's name and its spoken unit with a blank.
        table.spokenCaptions << channelName(channel, edition) + QLatin1Char(' ') +
                                    spokenUnit(channel);
    }
    // The header text is split at tabs, and the HeaderColumn values index into it; index 0, the
    // channel name, is not used here.
    const QStringList names = lang::textList(lang::TXT_STATS_HEADER, edition);
    // The sample count is read from the first channel's figures, whether or not that channel is
    // shown.
    const int count = statistics.channel[0].count;
    const QString unknown = QStringLiteral("–");

    // One cell only: the panel spreads it over all columns. The count, first and last sample
    // numbers fill the samples text.
    table.rows.push_back({names.value(samplesName),
                          {lang::text(lang::TXT_STATS_SAMPLES, edition)
                               .arg(QString::number(count), QString::number(statistics.first),
                                    QString::number(statistics.last))}});
    // An untimed stretch shows a dash for its duration.
    table.rows.push_back(
        {lang::text(lang::TXT_STATS_DURATION, edition),
         {statistics.timed ? QString::number(statistics.durationSeconds) : unknown}});

    // One row per figure. figure picks the value from each channel's statistics; whole chooses
    // full numberText output over the six-digit shortNumber.
    const auto figureRow = [&](int name, auto figure, bool whole) {
        StretchTable::Row row{names.value(name), {}};
        for (const model::Channel channel : table.channels) {
            const model::ChannelStatistics& figures = statistics.channel[std::size_t(channel)];
            const double value = figure(figures);
            // A channel with no samples gets a dash instead of a figure, whatever its stored value
            // is.
            row.cells << (figures.count == 0 ? unknown
                          : whole            ? model::numberText(value, decimalSeparator)
                                             : shortNumber(value, decimalSeparator));
        }
        table.rows.push_back(row);
    };
    figureRow(
        minimumName, [](const model::ChannelStatistics& c) { return c.minimum; }, true);
    figureRow(
        maximumName, [](const model::ChannelStatistics& c) { return c.maximum; }, true);
    figureRow(
        meanName, [](const model::ChannelStatistics& c) { return c.mean; }, false);
    figureRow(
        deviationName, [](const model::ChannelStatistics& c) { return c.standardDeviation; },
        false);

    // Only timed stretches with at least one gap get this row, as a single spread cell.
    if (statistics.timed && statistics.gaps > 0)
        table.rows.push_back({lang::text(lang::TXT_STATS_NOT_COVERED, edition),
                              {QString::number(statistics.secondsNotCovered)}});
    return table;
}

} // namespace graph

/*
 * Builds one text of sentences for assistive technology: the range in view with its times, the
 * channels drawn, their values at the last sample in view, and the full scale. Each sentence comes
 * from the edition's texts, and they are joined with spaces.
 */
#include "graphdescription.h"

#include "graphreadout.h"
#include "numbertext.h"
#include "samplestore.h"
#include "texts.h"

#include <QStringList>

namespace graph {

QString graphDescription(const model::SampleStore& store, const GraphSettings& settings,
                         const std::optional<GraphView>& view, lang::Edition edition,
                         QChar decimalSeparator)
{
    QStringList sentences;
    QStringList drawn;
    for (const model::Channel channel : model::allChannels)
        if (settings.channelShown[std::size_t(channel)])
            drawn << channelName(channel, edition);

    // With no view the range sentence gives way to the empty-graph text, and the values sentence
    // below is skipped too.
    if (!view) {
        sentences << lang::text(lang::TXT_ACC_GRAPH_EMPTY, edition);
    } else {
        const int first = view->base + 1;
        // Base 210 with length 15 gives samples 211..225.
        const int last = view->base + view->length;
        sentences << lang::text(lang::TXT_ACC_GRAPH_VIEW, edition)
                         .arg(QString::number(first), QString::number(last),
                              QString::number(store.count()), store.timeText(first).toString(),
                              store.timeText(last).toString());
    }
    // With no channel shown the fixed none text replaces the list, and no values sentence follows.
    sentences << (drawn.isEmpty() ? lang::text(lang::TXT_ACC_GRAPH_NONE, edition)
                                  : lang::text(lang::TXT_ACC_GRAPH_CHANNELS, edition)
                                        .arg(drawn.join(QStringLiteral(", "))));
    if (view && !drawn.isEmpty()) {
        const int last = view->base + view->length;
        QStringList values;
        for (const model::Channel channel : model::allChannels) {
            if (!settings.channelShown[std::size_t(channel)])
                continue;
            // Spoken units are used, so temperature is read as °C rather than the store's plain
            // unit.
            values << channelName(channel, edition) + QLatin1Char(' ') +
                          model::numberText(store.value(last, channel), decimalSeparator) +
                          QLatin1Char(' ') + spokenUnit(channel);
        }
        sentences
            << lang::text(lang::TXT_ACC_GRAPH_LAST, edition).arg(values.join(QStringLiteral(", ")));
    }
    // The full scale closes the text in every case, even with no view.
    sentences << lang::text(lang::TXT_ACC_GRAPH_FULL_SCALE, edition)
                     .arg(model::numberText(settings.fullScale, decimalSeparator));
    return sentences.join(QLatin1Char(' '));
}

} // namespace graph

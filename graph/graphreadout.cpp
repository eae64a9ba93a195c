/*
 * Turns one stored sample into text: separate read-out lines, or one sentence naming each channel
 * for assistive technology. Both use the caller's decimal separator through numberText.
 */
#include "graphreadout.h"

#include "numbertext.h"
#include "texts.h"

#include <QStringList>

namespace graph {

QString channelName(model::Channel channel, lang::Edition edition)
{
    // Indexed by the channel's value, so the entries follow the channel order velocity,
    // temperature, flow, area.
    static constexpr std::array<lang::TextId, model::channelCount> names{
        lang::TXT_ACC_VELOCITY, lang::TXT_ACC_TEMPERATURE, lang::TXT_ACC_FLOW, lang::TXT_ACC_AREA};
    return lang::text(names[std::size_t(channel)], edition);
}

QString spokenUnit(model::Channel channel)
{
    switch (channel) {
    case model::temperature:
        return QStringLiteral("°C");
    case model::area:
        return QStringLiteral("m²");
    default:
        // Other channels read their unit as the store writes it.
        return model::SampleStore::unit(channel);
    }
}

Readout readoutOf(const model::SampleStore& store, int k, QChar decimalSeparator,
                  lang::Edition edition)
{
    const model::SampleRecord record = store.record(k);
    Readout readout;
    readout.sample = lang::text(lang::TXT_READOUT_SAMPLE, edition).arg(record.number);
    readout.moment = record.date.toString() + QLatin1Char(' ') + record.time.toString();
    for (const model::Channel channel : model::allChannels)
        readout.values[std::size_t(channel)] =
            model::numberText(record.value[std::size_t(channel)], decimalSeparator) +
            QLatin1Char(' ') + model::SampleStore::unit(channel);
    return readout;
}

QString readoutSentence(const model::SampleStore& store, int k, QChar decimalSeparator,
                        lang::Edition edition)
{
    const model::SampleRecord record = store.record(k);
    QStringList values;
    for (const model::Channel channel : model::allChannels)
        values << channelName(channel, edition) + QLatin1Char(' ') +
                      model::numberText(record.value[std::size_t(channel)], decimalSeparator) +
                      QLatin1Char(' ') + spokenUnit(channel);
    // Three placeholders: the number, then the date and time, then the comma-joined values.
    return lang::text(lang::TXT_ACC_READOUT, edition)
        .arg(QString::number(record.number),
             record.date.toString() + QLatin1Char(' ') + record.time.toString(),
             values.join(QStringLiteral(", ")));
}

} // namespace graph

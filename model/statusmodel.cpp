#include "statusmodel.h"

#include "numbertext.h"

namespace model {

StatusModel::StatusModel(QChar decimalSeparator) : m_separator(decimalSeparator)
{
    m_fields.fill(QStringLiteral("0"));
}

void StatusModel::showExtremes(const SampleStore& store)
{
    if (store.count() == 0)
        return;
    for (Channel channel : allChannels)
        at(StatusColumn::unit, channel) = SampleStore::unit(channel);
    // A maximum velocity that no sample has set yet is 0 in the store.
    for (Channel channel : allChannels)
        at(StatusColumn::maximum, channel) = numberText(store.maxValue(channel), m_separator);
    for (Channel channel : allChannels)
        at(StatusColumn::minimum, channel) = numberText(store.minValue(channel), m_separator);
}

} // namespace model

/*
 * Converts each sample's date and time texts into seconds once, parsing again only when a pair
 * differs from the previous sample's. It then takes the median of the non-negative steps between
 * readable neighbours as the usual interval.
 */
#include "sampletimes.h"

#include "datereading.h"
#include "samplestore.h"

#include <algorithm>

namespace model {

SampleTimes::SampleTimes(const SampleStore& store)
{
    const int count = store.count();
    m_seconds.reserve(std::size_t(count));
    // Most samples share their texts with the one before: each pair is read once.
    QStringView date;
    QStringView time;
    // unread, the smallest qint64, marks a sample whose texts do not read as a moment.
    qint64 seconds = unread;
    for (int k = 1; k <= count; ++k) {
        const SampleRecord record = store.record(k);
        // Equal texts reuse the last result, including unread, without parsing again.
        if (k == 1 || record.date != date || record.time != time) {
            date = record.date;
            time = record.time;
            const QDateTime moment = localDateTimeOf(date.toString(), time.toString());
            seconds = moment.isValid() ? moment.toSecsSinceEpoch() : unread;
        }
        m_seconds.push_back(seconds);
    }

    std::vector<qint64> steps;
    steps.reserve(m_seconds.size());
    // Steps that involve an unread sample, or that go backwards, are skipped.
    for (std::size_t i = 1; i < m_seconds.size(); ++i) {
        if (m_seconds[i - 1] != unread && m_seconds[i] != unread &&
            m_seconds[i] >= m_seconds[i - 1])
            steps.push_back(m_seconds[i] - m_seconds[i - 1]);
    }
    if (!steps.empty()) {
        // With an even count, the upper of the two middle steps is taken: {0, 1} gives 1, while
        // {0, 0, 1} gives 0, which the clamp then raises to 1.
        const auto median = steps.begin() + std::ptrdiff_t(steps.size() / 2);
        std::nth_element(steps.begin(), median, steps.end());
        // The floor of 1 keeps 2 * usual positive for the gap test.
        m_usualInterval = std::max<qint64>(*median, 1);
    }
}

std::optional<qint64> SampleTimes::secondsOf(int k) const
{
    const qint64 seconds = m_seconds[std::size_t(k - 1)];
    if (seconds == unread)
        return std::nullopt;
    return seconds;
}

} // namespace model

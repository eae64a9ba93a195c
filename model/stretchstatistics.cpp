/*
 * Computes each channel's count, minimum, maximum, mean and sample standard deviation over an
 * inclusive range of samples. From SampleTimes it also takes the duration and the gaps between
 * timed samples. The range is checked first, and the channel figures are filled even when the
 * timing turns out unknown.
 */
#include "stretchstatistics.h"

#include "sampletimes.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace model {
namespace {

// Expects 1 <= first <= last <= count(); stretchStatistics checks this before calling.
ChannelStatistics channelStatistics(const SampleStore& store, Channel channel, int first, int last)
{
    ChannelStatistics figures;
    figures.count = last - first + 1;
    // Seeded with the first value so that minimum and maximum start from a real sample.
    figures.minimum = figures.maximum = store.value(first, channel);
    double sum = 0.0;
    for (int k = first; k <= last; ++k) {
        const double value = store.value(k, channel);
        figures.minimum = std::min(figures.minimum, value);
        figures.maximum = std::max(figures.maximum, value);
        sum += value;
    }
    // Values all alike are their own mean, with no deviation at all.
    if (figures.minimum == figures.maximum) {
        figures.mean = figures.minimum;
        return figures;
    }
    const double n = figures.count;
    const double mean = sum / n;
    // The differences' own sum is what the rounding of the mean left: taken
    // out of the squares, and out of the mean.
    double squares = 0.0;
    double differences = 0.0;
    for (int k = first; k <= last; ++k) {
        const double difference = store.value(k, channel) - mean;
        squares += difference * difference;
        differences += difference;
    }
    figures.mean = mean + differences / n;
    if (figures.count > 1) {
        // Example: values 1, 2, 3 give mean 2, differences -1, 0, 1, squares 2 and a difference
        // sum of 0, so the variance is 2 / 2 = 1 and the deviation 1.
        const double variance = (squares - differences * differences / n) / (n - 1.0);
        // Rounding can leave a tiny negative variance; it is clamped before the square root.
        figures.standardDeviation = std::sqrt(std::max(variance, 0.0));
    }
    return figures;
}

} // namespace

StretchStatistics stretchStatistics(const SampleStore& store, const SampleTimes& times, int first,
                                    int last)
{
    StretchStatistics figures;
    figures.first = first;
    figures.last = last;
    // The check against times.count() also stops SampleTimes built from an earlier, smaller store
    // from being indexed past its end.
    if (first < 1 || last < first || last > store.count() || last > times.count())
        return figures;
    for (const Channel channel : allChannels)
        figures.channel[channel] = channelStatistics(store, channel, first, last);

    const std::optional<qint64> begun = times.secondsOf(first);
    const std::optional<qint64> ended = times.secondsOf(last);
    // Without both moments in order, timed stays false and duration and gaps stay 0.
    if (!begun || !ended || *ended < *begun)
        return figures;
    figures.timed = true;
    figures.durationSeconds = *ended - *begun;
    const qint64 usual = times.usualInterval();
    qint64 previous = *begun;
    // previous moves only on timed samples, so the step around an unreadable sample is measured to
    // the next readable one. Example: with usual 1, a step of 5 exceeds 2, counting one gap and 4
    // seconds not covered.
    for (int k = first + 1; k <= last; ++k) {
        const std::optional<qint64> seconds = times.secondsOf(k);
        if (!seconds)
            continue;
        const qint64 step = *seconds - previous;
        // A step that goes backwards is negative, so it never counts as a gap, and previous still
        // moves back to it.
        if (step > 2 * usual) {
            ++figures.gaps;
            figures.secondsNotCovered += step - usual;
        }
        previous = *seconds;
    }
    return figures;
}

} // namespace model

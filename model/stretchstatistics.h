#pragma once

#include "samplestore.h"

#include <QtGlobal>

#include <array>

namespace model {

class SampleTimes;

// One channel's figures over a stretch of samples.
struct ChannelStatistics
{
    int count = 0;
    double minimum = 0.0;
    double maximum = 0.0;
    double mean = 0.0;
    // The sample standard deviation, with n - 1 in the denominator, as a
    // spreadsheet's STDEV gives it; 0 for one sample.
    double standardDeviation = 0.0;
};

// The figures of samples first..last of a recording.
struct StretchStatistics
{
    int first = 0;
    int last = 0;
    std::array<ChannelStatistics, channelCount> channel{};
    // Whether the first and the last sample's texts read as moments, the last
    // not before the first; without, neither the duration nor the seconds not
    // covered are known, and both are 0.
    bool timed = false;
    // From the first sample's moment to the last's, in seconds.
    qint64 durationSeconds = 0;
    // The gaps: steps between consecutive samples longer than twice the
    // recording's usual interval (SampleTimes::usualInterval), and the
    // seconds they hold beyond one usual interval each. A step from or to a
    // sample whose texts do not read is taken from the nearest that does.
    int gaps = 0;
    qint64 secondsNotCovered = 0;
};

// The figures of samples first..last (1-based, inclusive) of the store, with
// times the SampleTimes built from it. A stretch that is empty or not within
// 1..count() gives all counts 0. Mean and standard deviation in two passes
// (the second over the differences from the mean, with the rounding of the
// mean taken out), so that 50000 samples far from 0 lose no precision.
StretchStatistics stretchStatistics(const SampleStore& store, const SampleTimes& times, int first,
                                    int last);

} // namespace model

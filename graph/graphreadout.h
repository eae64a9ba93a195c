#pragma once

#include "edition.h"
#include "samplestore.h"

#include <QChar>
#include <QString>

#include <array>

namespace graph {

// What the read-out beside the graph's cursor shows of one sample: its
// number, its date and time and the four channels' values with their units,
// each a line. The numbers are model::numberText's with the user's decimal
// separator, as the status strip shows them.
struct Readout
{
    QString sample;                                    // "Sample 412"
    QString moment;                                    // date and time, as recorded
    std::array<QString, model::channelCount> values{}; // "6.47 m/s", in channel order
};

// The read-out of sample k, 1 <= k <= store.count().
Readout readoutOf(const model::SampleStore& store, int k, QChar decimalSeparator,
                  lang::Edition edition);

// The same as one sentence for assistive technology, with the channels named
// and the units as they are read out: "Sample 412, 12/24/2010 10:30:15:
// Velocity 6.47 m/s, Temperature 21.1 °C, Flow 3.2 CMM, Area 0.5 m²."
QString readoutSentence(const model::SampleStore& store, int k, QChar decimalSeparator,
                        lang::Edition edition);

// A channel's name for assistive technology, first letter capital.
QString channelName(model::Channel channel, lang::Edition edition);

// The store's fixed units as they are read out ("°C" for "C", "m²" for "m2").
QString spokenUnit(model::Channel channel);

} // namespace graph

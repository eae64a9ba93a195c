#pragma once

#include "displaymodel.h"
#include "edition.h"

#include <QString>

// The meter's display told as one sentence for assistive technology, built
// from what its labels show: "Velocity 6.47 m/s, temperature 21.1 °C",
// "Velocity 3.2 m/s times 10, flow 4.5 CMM", "Average temperature 21.5 °C,
// 21.4 °C", with "held", "maximum" or "minimum" added while the display shows
// them, "Meter off line" while it shows OFF LINE and "Waiting for the meter"
// in its start-up look. Unit words are the display's, but for the
// temperatures, told as °C and °F. area: the text of the duct area the flow
// refers to (the last sample's), told after a flow; empty when unknown.
QString meterReadingText(const model::DisplayModel& display, lang::Edition edition,
                         const QString& area = {});

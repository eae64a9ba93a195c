#pragma once

#include "edition.h"
#include "graphsettings.h"
#include "graphview.h"

#include <QChar>
#include <QString>

#include <optional>

namespace model {
class SampleStore;
}

namespace graph {

// What the graph shows, told for assistive technology: the stretch of
// samples in view with the times of its first and last sample, the channels
// drawn, their values at the last sample in view and the value at the top of
// the scale. view: what the plot routine draws for the store (nothing before
// two samples). Built only when assistive technology asks for it.
QString graphDescription(const model::SampleStore& store, const GraphSettings& settings,
                         const std::optional<GraphView>& view, lang::Edition edition,
                         QChar decimalSeparator);

} // namespace graph

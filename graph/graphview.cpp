/*
 * Derives, from the sample count, browsing flag and scroll position, which samples a plot shows,
 * the scroll bar's maximum and the samples the five time labels show.
 */
#include "graphview.h"

#include <algorithm>

namespace graph {

std::optional<GraphView> chooseView(int count, bool browsing, int position)
{
    if (count < 2)
        return std::nullopt;
    if (browsing) {
        const int base = samplesPerStep * (position - 1);
        // Position 3 gives base 42; with count 100 the length is 58, and under two samples there
        // is no view.
        const int length = std::min(samplesPerScreen, count - base);
        if (length < 2)
            return std::nullopt;
        return GraphView{base, length};
    }
    if (count <= samplesPerScreen)
        return GraphView{0, count};
    // Count 450: page start 420, view 421..450; count 421 leaves one sample, so there is no view.
    const int pageStart = samplesPerScreen * (count / samplesPerScreen);
    if (count < pageStart + 2)
        return std::nullopt;
    return GraphView{pageStart, count - pageStart};
}

int scrollMaximum(int count)
{
    if (count <= samplesPerScreen)
        return 1;
    // Count 450 gives 21, and position 21 has base 21 * 20 = 420, the same page start chooseView
    // uses.
    return 10 * (count / samplesPerScreen) + 1;
}

std::array<int, timeLabelCount> timeLabelSamples(const GraphView& view)
{
    // The view offset each label shows; a label needs a view at least that long,
    // except LabelB0, which needs two samples.
    static constexpr std::array<int, timeLabelCount> offset{1, 52, 105, 157, 210};
    std::array<int, timeLabelCount> samples{};
    for (int i = 0; i < timeLabelCount; ++i) {
        const int needed = i == 0 ? 2 : offset[i];
        // A view of length 100 fills labels 0 and 1 (offsets 1 and 52), and the rest get 0.
        samples[i] = view.length >= needed ? view.base + offset[i] : 0;
    }
    return samples;
}

} // namespace graph

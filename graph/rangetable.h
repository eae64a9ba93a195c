#pragma once

#include <QStringView>

#include <array>

namespace graph {

// One entry of the range selector: the entry text, the full scale it sets and
// the captions of the value labels Label_Range6 (top) down to Label_Range1.
struct RangeEntry
{
    const char16_t* text;
    double fullScale;
    std::array<const char16_t*, 6> labels;
};

inline constexpr int rangeEntryCount = 12;

// The selector's entries in list order.
const std::array<RangeEntry, rangeEntryCount>& rangeTable();

// The first entry whose text equals text exactly (case-sensitive), or nullptr.
const RangeEntry* findRange(QStringView text);

} // namespace graph

#pragma once

#include "edition.h"

#include <QString>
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

// A range typed into the selector's field and confirmed with Return: the
// entry it names (the text without surrounding blanks, compared as
// findRange does), or nullptr when it names none.
const RangeEntry* typedRange(QStringView text);

// The entry whose full scale is fullScale, or nullptr.
const RangeEntry* rangeOf(double fullScale);

// The entry with the smallest full scale that holds largest (the largest
// entry when none does): the range a finished recording is best seen in.
const RangeEntry& rangeHolding(double largest);

// What the user is told when a typed text names no range: the text and the
// entries to choose from.
QString refusedRangeText(const QString& typed, lang::Edition edition);

} // namespace graph

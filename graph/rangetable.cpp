/*
 * Holds the range selector's twelve fixed entries and answers lookups on them. Entries are found
 * by exact text, by text typed with blanks around it, or by exact full scale. There is also a
 * search for the tightest range holding a value, and a builder for the message shown when a typed
 * text names no range. Every lookup returns a pointer or reference into one static table, so
 * results stay valid for the life of the program.
 */
#include "rangetable.h"

#include "texts.h"

#include <QStringList>

namespace graph {

// The table is built once, on first call. Its order is the list order, largest full scale first,
// and rangeHolding depends on that order.
const std::array<RangeEntry, rangeEntryCount>& rangeTable()
{
    // The captions are fixed texts, not computed: fullScale * k / 6 rounded to
    // one decimal without a trailing ".0".
    static const std::array<RangeEntry, rangeEntryCount> table{{
        {u"6000000",
         6000000,
         {u"6000000", u"5000000", u"4000000", u"3000000", u"2000000", u"1000000"}},
        {u"600000", 600000, {u"600000", u"500000", u"400000", u"300000", u"200000", u"100000"}},
        {u"60000", 60000, {u"60000", u"50000", u"40000", u"30000", u"20000", u"10000"}},
        {u"6000", 6000, {u"6000", u"5000", u"4000", u"3000", u"2000", u"1000"}},
        {u"3000", 3000, {u"3000", u"2500", u"2000", u"1500", u"1000", u"500"}},
        {u"1000", 1000, {u"1000", u"833.3", u"666.7", u"500", u"333.3", u"166.7"}},
        {u"600", 600, {u"600", u"500", u"400", u"300", u"200", u"100"}},
        {u"300", 300, {u"300", u"250", u"200", u"150", u"100", u"50"}},
        {u"100", 100, {u"100", u"83.3", u"66.7", u"50", u"33.3", u"16.7"}},
        {u"60", 60, {u"60", u"50", u"40", u"30", u"20", u"10"}},
        {u"30", 30, {u"30", u"25", u"20", u"15", u"10", u"5"}},
        {u"10", 10, {u"10", u"8.3", u"6.7", u"5", u"3.3", u"1.7"}},
    }};
    return table;
}

// Linear search over the twelve entries; "60 " or "6000.0" match nothing here.
const RangeEntry* findRange(QStringView text)
{
    for (const RangeEntry& entry : rangeTable()) {
        if (text == QStringView(entry.text))
            return &entry;
    }
    return nullptr;
}

const RangeEntry* typedRange(QStringView text)
{
    // Blanks around the typed text are dropped first, so " 600 " finds the 600 entry.
    return findRange(text.trimmed());
}

// The comparison is exact, so 600.0 finds an entry while 599.9 gives nullptr.
const RangeEntry* rangeOf(double fullScale)
{
    for (const RangeEntry& entry : rangeTable())
        if (entry.fullScale == fullScale)
            return &entry;
    return nullptr;
}

// Every entry at or above largest replaces the previous choice, so the last one kept is the
// smallest that holds it. For 250 the candidates run down to 300, which is kept. For 7000000 none
// qualifies and the first entry stays.
const RangeEntry& rangeHolding(double largest)
{
    // The table runs from the largest full scale down.
    const RangeEntry* holding = &rangeTable().front();
    for (const RangeEntry& entry : rangeTable())
        if (entry.fullScale >= largest)
            holding = &entry;
    return *holding;
}

// The message gets the typed text without surrounding blanks as %1, and all twelve entry texts
// joined by ", " as %2.
QString refusedRangeText(const QString& typed, lang::Edition edition)
{
    QStringList entries;
    for (const RangeEntry& entry : rangeTable())
        entries << QString::fromUtf16(entry.text);
    return lang::text(lang::TXT_RANGE_REFUSED, edition)
        .arg(typed.trimmed(), entries.join(QStringLiteral(", ")));
}

} // namespace graph

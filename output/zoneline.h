#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace output {

// One line of the sample report, laid out in print zones of 14 columns. Items
// are appended one after the other with a zone advance between them; the line
// ends after its last item, with no blanks behind it. Items are never cut to a
// zone's width: a long item pushes the next one to the first zone start after it.
class ZoneLine
{
public:
    static constexpr int zoneWidth = 14;

    // Starts an empty line; the memory of earlier lines is kept for reuse.
    void clear() { m_text.resize(0); }

    // Blanks up to the start of the next zone. An item that ended exactly at a
    // zone's end is followed by a full zone of blanks.
    void zoneAdvance();

    // A text item (also a date or time, as the texts the clock or the store give).
    void appendText(QStringView text) { m_text.append(text); }

    // A whole-number item: a blank (a minus sign for a negative number), the
    // digits without leading zeros, a blank: " 5 ", "-5 ".
    void appendWholeNumber(std::int64_t number);

    QStringView text() const { return m_text; }

private:
    QString m_text;
};

} // namespace output

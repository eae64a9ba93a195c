#pragma once

#include "edition.h"
#include "samplestore.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace model {
struct StretchStatistics;
} // namespace model

namespace graph {

// What the panel of a chosen stretch shows, in rows: the samples and the
// duration (one cell each, for every channel alike), then minimum, maximum,
// mean and standard deviation (a cell per shown channel), then, where the
// stretch has gaps, the seconds not covered. Mean and standard deviation are
// shown to six significant digits; the clipboard gets them whole.
struct StretchTable
{
    struct Row
    {
        QString name;
        // One cell: it stands for all columns; else one per column.
        QStringList cells;
    };
    // The columns: the shown channels, in channel order.
    std::vector<model::Channel> channels;
    // Each column's caption (the unit) and its name for assistive technology.
    QStringList captions;
    QStringList spokenCaptions;
    std::vector<Row> rows;
};

StretchTable stretchTable(const model::StretchStatistics& statistics,
                          const std::array<bool, model::channelCount>& channelShown,
                          QChar decimalSeparator, lang::Edition edition);

} // namespace graph

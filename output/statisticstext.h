#pragma once

#include "outputformat.h"

#include <QString>

namespace model {
struct StretchStatistics;
} // namespace model

namespace output {

// The statistics of a stretch as text to copy (Ctrl+C) and paste into a
// spreadsheet: fields separated by tabs, lines ended by LF, which
// spreadsheets take as rows when pasting.
//
//   Channel  Samples  Minimum  Maximum  Mean  Standard deviation   (the edition's names)
//   VELOCITY(m/s)  1200  0,5  6,25  3,1  1,2                        (one row per channel)
//   ...
//   Duration (s)  3600
//   Seconds not covered  12
//
// The channels are named as the export's columns; the numbers are
// model::numberText's with the format's decimal separator. Duration and
// seconds not covered stay empty when the times are not known.
QString statisticsText(const model::StretchStatistics& statistics, const OutputFormat& format);

} // namespace output

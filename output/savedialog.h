#pragma once

#include <QString>

namespace output {

// The Save dialog that the report and the export share: one object for the
// whole run, so a title once set stays until it is set again, and a dialog
// whose title was never set shows the platform's own. Cancelling is no error.
class SaveDialog
{
public:
    virtual ~SaveDialog() = default;

    virtual void setTitle(const QString& title) = 0;

    // filter is a description and a pattern joined by a vertical bar:
    // "csv files (*.csv)|*.csv".
    virtual void setFilter(const QString& filter) = 0;

    // Shows the dialog modally. Returns the path the user gave, unchanged (no
    // extension added, no question before an existing file is replaced), or an
    // empty text when the user cancelled or chose nothing.
    virtual QString showSave() = 0;

    // The description half of a filter text: "csv files (*.csv)".
    static QString filterDescription(const QString& filter) { return filter.section(u'|', 0, 0); }
};

} // namespace output

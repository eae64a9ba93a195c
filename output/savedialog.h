#pragma once

#include <QString>

namespace output {

// The Save dialog that the report and the export share: one object for the
// whole run. Each of them sets the title, the filter and the proposed name
// before it shows the dialog. Cancelling is no error.
class SaveDialog
{
public:
    virtual ~SaveDialog() = default;

    virtual void setTitle(const QString& title) = 0;

    // filter is a description and a pattern joined by a vertical bar:
    // "csv files (*.csv)|*.csv". Its extension is added to a name the user
    // gives without one.
    virtual void setFilter(const QString& filter) = 0;

    // The file name the dialog offers, without the extension. A dialog that
    // offers none may ignore it.
    virtual void setProposedName(const QString&) {}

    // Shows the dialog modally. Returns the path the user chose, with the
    // filter's extension when the name had none, after the user confirmed
    // replacing an existing file; an empty text when the user cancelled or
    // chose nothing.
    virtual QString showSave() = 0;

    // The description half of a filter text: "csv files (*.csv)".
    static QString filterDescription(const QString& filter) { return filter.section(u'|', 0, 0); }
    // The extension of a filter text's pattern, without the dot: "csv".
    static QString filterSuffix(const QString& filter)
    {
        return filter.section(u'|', 1, 1).section(u'.', 1, 1);
    }
};

} // namespace output

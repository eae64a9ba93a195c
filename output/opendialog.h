#pragma once

#include <QString>
#include <QStringList>

namespace output {

// The Open dialog through which the user chooses a recording to look at:
// one object for the whole run. The caller sets the title and the filters
// before it shows the dialog. Cancelling is no error.
class OpenDialog
{
public:
    virtual ~OpenDialog() = default;

    virtual void setTitle(const QString& title) = 0;

    // Name filters as Qt writes them, "csv files (*.csv)"; the first is
    // chosen when the dialog opens.
    virtual void setFilters(const QStringList& filters) = 0;

    // Shows the dialog modally. Returns the path of the existing file the
    // user chose; an empty text when the user cancelled.
    virtual QString showOpen() = 0;
};

} // namespace output

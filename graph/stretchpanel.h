#pragma once

#include "stretchtable.h"

#include <QFrame>

class QTableWidget;

namespace graph {

// The small panel over a corner of the plot that shows the figures of the
// chosen stretch (a StretchTable) in a read-only table. The graph window
// places it, fills it and hides it.
class StretchPanel : public QFrame
{
    Q_OBJECT
public:
    explicit StretchPanel(lang::Edition edition, QWidget* parent = nullptr);

    // Shows table and takes the size it needs.
    void showTable(const StretchTable& table);

    QTableWidget* table() const { return m_table; }

private:
    QTableWidget* m_table = nullptr;
};

} // namespace graph

/*
 * Builds the read-only table panel for a chosen stretch and sizes it to its contents. showTable
 * rebuilds all items from a StretchTable. It colours each column caption by channel and spreads
 * one-cell rows over every column. It then widens the columns where a spread figure needs more
 * room and resizes the frame to fit headers, columns and margins. The table has no scroll bars, so
 * the frame's size is the only thing that keeps every cell in view.
 */
#include "stretchpanel.h"

#include "palette.h"
#include "texts.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace graph {

StretchPanel::StretchPanel(lang::Edition edition, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("StretchPanel"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setAccessibleName(lang::text(lang::TXT_ACC_STATS, edition));

    // The table is read-only and unselectable. It is reached by Tab but not by a click, which
    // keeps it from taking focus from the plot under it.
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("StretchTable"));
    m_table->setAccessibleName(lang::text(lang::TXT_ACC_STATS, edition));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::TabFocus);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setWordWrap(false);
    m_table->setShowGrid(false);
    // An 8-point font on the table and both headers keeps the panel small over the plot.
    QFont small = font();
    small.setPointSizeF(8);
    m_table->setFont(small);
    m_table->horizontalHeader()->setFont(small);
    m_table->verticalHeader()->setFont(small);
    // Fixed section sizes stop the headers from resizing by themselves; showTable sets every width
    // and height explicitly.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setMinimumSectionSize(10);
    m_table->verticalHeader()->setMinimumSectionSize(10);

    auto* layout = new QVBoxLayout(this);
    // A one-pixel margin leaves the frame's box line visible around the table.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_table);
}

void StretchPanel::showTable(const StretchTable& table)
{
    // Spans from the previous table would otherwise stay on rows that now hold per-channel cells.
    m_table->clearSpans();
    // At least one column is kept, so a stretch shown with no channels still has a column for its
    // one-cell rows; that column's caption stays empty.
    const int columns = std::max(1, int(table.channels.size()));
    m_table->setColumnCount(columns);
    m_table->setRowCount(int(table.rows.size()));
    for (int c = 0; c < columns; ++c) {
        auto* caption = new QTableWidgetItem;
        // Captions past the shown channels stay blank, which only happens for the kept column when
        // no channel is shown.
        if (c < int(table.channels.size())) {
            caption->setText(table.captions.value(c));
            caption->setData(Qt::AccessibleTextRole, table.spokenCaptions.value(c));
            caption->setForeground(palette::statusColour(table.channels[std::size_t(c)]));
        }
        m_table->setHorizontalHeaderItem(c, caption);
    }
    for (int r = 0; r < int(table.rows.size()); ++r) {
        const StretchTable::Row& row = table.rows[std::size_t(r)];
        m_table->setVerticalHeaderItem(r, new QTableWidgetItem(row.name));
        for (int c = 0; c < columns; ++c) {
            // A row with fewer cells than columns gets empty cells for the rest, so every position
            // holds an item before any span is set.
            auto* cell = new QTableWidgetItem(c < row.cells.size() ? row.cells.at(c) : QString());
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(r, c, cell);
        }
        // A one-cell row across several columns is centred and spanned. The cells under the span
        // keep their items so item(r, c) is never null.
        if (row.cells.size() == 1 && columns > 1) {
            m_table->item(r, 0)->setTextAlignment(Qt::AlignCenter);
            m_table->setSpan(r, 0, 1, columns);
            // The one figure holds for every channel: assistive technology,
            // which reads the cells under the span too, hears it in each.
            for (int c = 1; c < columns; ++c)
                m_table->item(r, c)->setData(Qt::AccessibleTextRole, row.cells.first());
        }
    }
    // Spanning cells do not count in the columns' widths: the columns share
    // what the widest of them needs.
    m_table->resizeColumnsToContents();
    // Row heights follow the font before the panel's height is summed from them.
    m_table->resizeRowsToContents();
    const QFontMetrics metrics(m_table->font());
    // A spread figure needs its text width plus 8 pixels of room.
    int spanned = 0;
    for (const StretchTable::Row& row : table.rows)
        if (row.cells.size() == 1)
            spanned = std::max(spanned, metrics.horizontalAdvance(row.cells.first()) + 8);
    int columnsWidth = 0;
    for (int c = 0; c < columns; ++c)
        columnsWidth += m_table->columnWidth(c);
    // The shortfall is shared out rounding up. With need 130, total 100 and 3 columns, extra is
    // (30+2)/3 = 10 and the columns reach 130.
    if (spanned > columnsWidth) {
        const int extra = (spanned - columnsWidth + columns - 1) / columns;
        for (int c = 0; c < columns; ++c)
            m_table->setColumnWidth(c, m_table->columnWidth(c) + extra);
        columnsWidth += extra * columns;
    }
    // The width is the row-name header plus all columns; the height is the caption header plus
    // every row.
    const int width = m_table->verticalHeader()->sizeHint().width() + columnsWidth;
    int height = m_table->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < m_table->rowCount(); ++r)
        height += m_table->rowHeight(r);
    // Both the frame's own margins and the layout's one-pixel margins are added, so the table gets
    // exactly the size just summed.
    const QMargins margins = contentsMargins() + layout()->contentsMargins();
    resize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

} // namespace graph

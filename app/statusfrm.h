#pragma once

#include "edition.h"
#include "statusmodel.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace model {
class Clock;
}

// The status strip along the bottom of the main window: per channel a check
// box that chooses whether the graph plots it, a coloured caption and the
// running maximum, minimum and unit; the PC's date and time; and, once the
// store is full or frames were left out, a line that says so. A click on a
// row's caption ticks or clears its check box as a click on the box does; the
// fields are read-only but take the focus, so that they can be read by
// keyboard. 917 x 119 px; everything inside sits at fixed places that depend
// on the edition. A press on its background (not on a control or a caption)
// drags the main window.
class StatusFrm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int panelWidth = 917;  // px
    static constexpr int panelHeight = 119; // px

    // status: the field texts, kept current by the recording; it must outlive
    // the panel.
    StatusFrm(const model::StatusModel& status, model::Clock& clock,
              lang::Edition edition = lang::builtEdition(), QWidget* parent = nullptr);

    // Shows the status model's fields as they are now: after each appended
    // sample. Only the fields whose text changes are set (and repainted).
    void showExtremes();

    // Called once when the store has reached its capacity and recording has
    // stopped: shows a line saying so, without blocking anything.
    void showStoreFull(int samples);

    // Called once when the recording stopped being kept on disk as it is
    // made: shows a line saying so and why, in place of the disk-behind line,
    // without blocking anything. Recording goes on.
    void showUnprotected(const QString& reason);

    // Called once when the disk first fell behind the recording, so that the
    // newest samples wait in memory for the recovery file: shows a line
    // saying so, without blocking anything.
    void showDiskBehind();

    // Called when frames could not be proven whole and were not recorded:
    // `count` since the start. Shows a line with the count, with a tooltip
    // that says why; nothing while it is 0.
    void showUnprovenFrames(int count);

    // For a strip over a finished recording (a viewer's): the PC's date and
    // time are not shown. Called once, after construction.
    void stopClock();

signals:
    // The user ticked (shown) or cleared a channel's check box.
    void channelToggled(int channel, bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildRows();
    void buildClock();
    void buildNotice();
    void addNotice(const QString& text);
    void showNotices();
    void clockTick();

    const model::StatusModel& m_model;
    model::Clock& m_clock;
    const lang::Edition m_edition;
    std::array<QLineEdit*, model::StatusModel::fieldCount> m_fields{};
    // Each row's caption, which ticks and clears the row's check box when clicked.
    std::array<std::pair<QLabel*, QCheckBox*>, model::channelCount> m_captionChecks{};
    QLabel* m_date = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_notice = nullptr;
    QStringList m_notices;
    QString m_unproven; // the line of the frames not proven whole, below the notices
    QTimer* m_timer = nullptr;
};

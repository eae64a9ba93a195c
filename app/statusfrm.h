#pragma once

#include "edition.h"
#include "statusmodel.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace graph {
struct GraphSettings;
}

namespace model {
class Clock;
class SampleStore;
} // namespace model

// The status strip along the bottom of the main window: per channel a check
// box that chooses whether the graph plots it, a coloured caption and the
// running maximum, minimum and unit; the PC's date and time; and, once the
// store is full, a line that says so. 917 x 119 px; everything inside sits at
// fixed places that depend on the edition. A press on its background (not on
// a control or a caption) drags the main window.
class StatusFrm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int panelWidth = 917;  // px
    static constexpr int panelHeight = 119; // px

    // frmrefresh redraws the graph from the settings; it is called after a
    // check box click has changed settings.channelShown, never before.
    // decimalSeparator is the user's, used in every number.
    StatusFrm(const model::SampleStore& store, graph::GraphSettings& settings,
              std::function<void()> frmrefresh, model::Clock& clock, QChar decimalSeparator,
              lang::Edition edition = lang::builtEdition(), QWidget* parent = nullptr);

    // Called by the main window right after each appended sample. Only the
    // fields whose text changes are set (and repainted).
    void showExtremes();

    // Called once when the store has reached its capacity and recording has
    // stopped: shows a line saying so, without blocking anything.
    void showStoreFull(int samples);

    // Called once when the recording stopped being kept on disk as it is
    // made: shows a line saying so and why, without blocking anything.
    // Recording goes on.
    void showUnprotected(const QString& reason);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildRows();
    void buildClock();
    void buildNotice();
    void addNotice(const QString& text);
    void checkClicked(int channel, bool ticked);
    void clockTick();

    const model::SampleStore& m_store;
    graph::GraphSettings& m_settings;
    std::function<void()> m_frmrefresh;
    model::Clock& m_clock;
    const lang::Edition m_edition;
    model::StatusModel m_model;
    std::array<QLineEdit*, model::StatusModel::fieldCount> m_fields{};
    QLabel* m_date = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_notice = nullptr;
    QStringList m_notices;
    QTimer* m_timer = nullptr;
};

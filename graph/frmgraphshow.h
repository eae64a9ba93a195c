#pragma once

#include "edition.h"
#include "graphcursor.h"
#include "graphnavigation.h"
#include "graphplotter.h"
#include "graphsettings.h"
#include "plotcontent.h"
#include "sampletimes.h"
#include "stretchstatistics.h"

#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTimer;
class MessageSink;

namespace model {
class SampleStore;
} // namespace model

namespace graph {

class GraphPrinter;
class PlotArea;
class StretchPanel;
struct RangeEntry;

// The real-time graph window frmgraphshow, 722 x 479 pixels: the plot area
// with its grid, value and time labels, the range selector, the start time,
// the sample count and the scroll bar. Shows the state that GraphNavigation
// and GraphPlotter compute and forwards the user's choices to them.
//
// Pointing at the plot, or Left and Right on it, shows a cursor on one
// sample with a read-out of its values; a drag, or Shift with Left and
// Right, chooses a stretch whose figures a small panel over the plot's upper
// corner shows and Ctrl+C copies. A drag held at or beyond the plot's left or
// right edge turns the view a step that way every edgeTurnIntervalMs (the
// timer EdgeTurn), so that a stretch longer than a screen can be chosen.
// Cursor, read-out and stretch are drawn over the plot image for the eye
// alone: neither the image nor a printed page shows them.
class FrmGraphShow : public QWidget
{
    Q_OBJECT
public:
    // settings: the graph's settings for the run; only this window writes them.
    FrmGraphShow(const model::SampleStore& store, GraphSettings& settings, GraphPrinter& printer,
                 MessageSink& messages, lang::Edition edition = lang::builtEdition(),
                 QWidget* parent = nullptr);

    // The graph's part of appending a sample: called once per sample after the
    // store has counted it. Sets the count and (for the first sample) the start
    // time, moves the scroll bar, then brings the plot up to date: while the
    // view only grows, by drawing the new segment alone. Called once for a
    // store that was filled before (a recording given back), it takes the
    // start time from the first sample.
    void graphnewdata();

    // Redraws the current view whole. New samples go through graphnewdata,
    // which draws only what they add.
    void frmrefresh();

    // Plots channel k (0 velocity .. 3 area) or leaves it out, at once.
    void showChannel(int channel, bool shown);

    // Prints the window on one landscape page of the default printer and shows
    // the same drawing afterwards. A failure is reported to the user here.
    void printsub();

    // The plot area's retained drawing, at the screen's device pixel ratio.
    const QImage& plotImage() const;

    // The decimal separator of the read-out's and the panel's numbers and of
    // the copied figures: the user's. Until it is set, the locale's.
    void setDecimalSeparator(QChar separator);

    // Where the cursor stands and what stretch is chosen.
    const GraphCursor& cursor() const { return m_cursor; }

    static constexpr int edgeTurnIntervalMs = 100;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Full draws the plot anew. NewSamples, after samples came in, draws only
    // the segments they add to the view, or nothing when the view stayed;
    // anything else (a page turn, a new scroll position, range or channel
    // choice) is drawn anew.
    enum class Redraw { Full, NewSamples };
    void plot(Redraw redraw = Redraw::Full);
    void scrollChanged(int position);
    void rangeChosen();
    // Return in the selector's field: a text that names an entry chooses it;
    // any other is refused, with the range in force put back and a message.
    void rangeTyped();
    void showRangeInForce();
    // The value captions of a range, top to bottom.
    void showValueLabels(const RangeEntry& entry);
    // A key pressed on the plot area: arrows move the view a step, PageUp and
    // PageDown a screen, Home and End to the first and the newest page.
    // Returns whether the key was one of these.
    bool pageKey(int key);
    // An event of the plot area for the cursor and the stretch: the pointer,
    // the arrows, Escape and Copy. Returns whether it was taken.
    bool cursorEvent(QEvent* event);
    // After the pointer moved or was released: turns the view at once when a
    // drag has just reached the plot's edge and keeps turning it while it is
    // held there; stops when the drag ends or the pointer is back inside.
    void followDragEdge();
    // One turn of the view a step toward the edge the drag is held at, as an
    // arrow key turns it; the drag's end goes to the edge of the new view.
    void turnAtEdge();
    // After the cursor or the stretch may have changed: redraws what is drawn
    // over the plot, brings the panel up to date and tells assistive
    // technology.
    void cursorChanged();
    // Fills and places the panel for the chosen stretch, or hides it.
    void showStretch();
    // The figures of the chosen stretch onto the clipboard.
    void copyStretch();
    // Draws the stretch, the cursor and the read-out over the plot image.
    void drawOverlay(QPainter& painter) const;
    QString plotDescription() const;
    void buildCaptions();

    const model::SampleStore& m_store;
    GraphSettings& m_settings;
    GraphPrinter& m_printer;
    MessageSink& m_messages;
    const lang::Edition m_edition;
    GraphNavigation m_navigation;
    GraphPlotter m_plotter;
    // What the plot area's image shows.
    PlotContent m_shown;
    GraphCursor m_cursor;
    // The pointer's x across the plot area at its last press, move or release.
    double m_pointerX = 0;
    QTimer* m_edgeTurn = nullptr;
    QChar m_separator;
    // The moments of the store's samples, built anew once the count changed.
    std::optional<model::SampleTimes> m_times;
    // The figures the panel shows, of m_cursor's stretch when one is chosen.
    std::optional<model::StretchStatistics> m_statistics;

    PlotArea* m_picture = nullptr;
    QComboBox* m_range = nullptr;
    QLineEdit* m_startTime = nullptr;
    bool m_startTimeShown = false;
    QLineEdit* m_count = nullptr;
    QScrollBar* m_scroll = nullptr;
    StretchPanel* m_panel = nullptr;
    std::array<QLabel*, 6> m_valueLabels{}; // Label_Range1 .. Label_Range6
    std::array<QLabel*, 5> m_timeLabels{};  // LabelB0 .. LabelB4
};

} // namespace graph

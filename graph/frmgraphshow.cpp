#include "frmgraphshow.h"

#include "captionlayout.h"
#include "captionstyle.h"
#include "fieldstyle.h"
#include "graphaccessibility.h"
#include "graphdescription.h"
#include "graphprinter.h"
#include "graphreadout.h"
#include "messagesink.h"
#include "outputformat.h"
#include "pagescrollbar.h"
#include "palette.h"
#include "plotarea.h"
#include "rangetable.h"
#include "samplestore.h"
#include "statisticstext.h"
#include "stretchpanel.h"
#include "stretchtable.h"
#include "texts.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace graph {

namespace {

constexpr int windowWidth = 722;
constexpr int windowHeight = 479;
const QColor windowColour(224, 224, 224);
const QPoint plotOrigin(64, 64);
// Tick triangles: apex x in pixels, apex at y 422, base at y 430, 16 wide.
constexpr std::array<int, 5> tickApexes{64, 224, 376, 536, 694};
constexpr int tickTop = 422;
constexpr int tickBase = 430;
constexpr int tickHalfWidth = 8;
// What is drawn over the plot for the eye alone: the cursor's line, the
// chosen stretch's band and the read-out's box, clear of the traces' colours.
const QColor cursorColour(160, 0, 160);
const QColor stretchColour(0, 120, 215, 56);
const QColor readoutBackground(255, 255, 255, 235);
const QColor readoutFrame(96, 96, 96);
// Pixels between the plot's edge and the panel or the read-out, and between
// the cursor's line and the read-out; the least room around the read-out's text.
constexpr int overlayMargin = 4;
constexpr int readoutGap = 6;
constexpr int readoutPadding = 3;

QFont readoutFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(8);
    return font;
}

QRect pixelRect(const placement::TwipRect& r)
{
    return r.pixels();
}

QFont titleFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("@Arial Unicode MS"), QStringLiteral("Arial Unicode MS"),
                      QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(14.25);
    font.setBold(true);
    return font;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                  Qt::Alignment alignment, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    label->setFont(font);
    return label;
}

QLineEdit* makeField(QWidget* parent, const QString& name, const QRect& geometry, QStyle* style)
{
    auto* field = new QLineEdit(QStringLiteral("0"), parent);
    field->setObjectName(name);
    field->setStyle(style);
    field->setReadOnly(true);
    field->setGeometry(geometry);
    return field;
}

} // namespace

FrmGraphShow::FrmGraphShow(const model::SampleStore& store, GraphSettings& settings,
                           GraphPrinter& printer, MessageSink& messages, lang::Edition edition,
                           QWidget* parent)
    : QWidget(parent), m_store(store), m_settings(settings), m_printer(printer),
      m_messages(messages), m_edition(edition), m_navigation(settings),
      m_plotter(palette().color(QPalette::Base), palette().color(QPalette::Text)),
      m_separator(QLocale().decimalPoint().at(0))
{
    setObjectName(QStringLiteral("frmgraphshow"));
    setFixedSize(windowWidth, windowHeight);
    installGraphAccessibility();
    setAccessibleName(lang::text(lang::TXT_GRAPH_TITLE, m_edition));

    buildCaptions();

    m_picture = new PlotArea(
        m_plotter.blankImage(devicePixelRatioF()), [this] { plot(); }, this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->move(plotOrigin);
    m_picture->setAccessibleName(lang::text(lang::TXT_ACC_GRAPH, m_edition));
    m_picture->setDescriber([this] { return plotDescription(); });
    m_picture->setOverlay([this](QPainter& painter) { drawOverlay(painter); });
    m_picture->installEventFilter(this);
    m_edgeTurn = new QTimer(this);
    m_edgeTurn->setObjectName(QStringLiteral("EdgeTurn"));
    m_edgeTurn->setInterval(edgeTurnIntervalMs);
    connect(m_edgeTurn, &QTimer::timeout, this, &FrmGraphShow::turnAtEdge);
    // The grid belongs to the plot area from the start.
    m_plotter.draw(m_picture->image(), m_store, m_settings, std::nullopt);
    m_shown = PlotContent::of(std::nullopt, m_settings);

    const QFont font = captionFont(m_edition);
    // Value labels, right-aligned against the plot's left edge, top label first.
    static constexpr std::array<int, 6> valueTops{5295, 4425, 3510, 2640, 1740, 855};
    static const std::array<QString, 6> designValues{
        QStringLiteral("1000"), QStringLiteral("2000"), QStringLiteral("3000"),
        QStringLiteral("4000"), QStringLiteral("5000"), QStringLiteral("6000")};
    for (int i = 0; i < 6; ++i) {
        m_valueLabels[std::size_t(i)] = makeLabel(
            this, QStringLiteral("Label_Range%1").arg(i + 1), designValues[std::size_t(i)],
            pixelRect({0, valueTops[std::size_t(i)], 960, 225}), Qt::AlignRight | Qt::AlignVCenter,
            font);
    }
    if (const RangeEntry* entry = rangeOf(m_settings.fullScale))
        showValueLabels(*entry);
    makeLabel(this, QStringLiteral("Label_Range0"), QStringLiteral("0"),
              pixelRect({360, 6120, 480, 225}), Qt::AlignRight | Qt::AlignVCenter, font);

    // Time labels under the plot. LabelB4 is cut at the window's right edge so
    // that its right-aligned text stays whole.
    struct TimeLabel
    {
        placement::TwipRect rect;
        Qt::Alignment alignment;
    };
    const std::array<TimeLabel, timeLabelCount> timeLabels{{
        {{480, 6480, 1800, 225}, Qt::AlignLeft},
        {{2280, 6480, 2040, 225}, Qt::AlignHCenter},
        {{4680, 6480, 2040, 225}, Qt::AlignHCenter},
        {{7080, 6480, 2040, 225}, Qt::AlignHCenter},
        {{9240, 6480, 10830 - 9240, 225}, Qt::AlignRight},
    }};
    for (int i = 0; i < timeLabelCount; ++i) {
        const TimeLabel& t = timeLabels[std::size_t(i)];
        m_timeLabels[std::size_t(i)] =
            makeLabel(this, QStringLiteral("LabelB%1").arg(i), QStringLiteral("00:00:00"),
                      pixelRect(t.rect), t.alignment | Qt::AlignVCenter, font);
    }

    m_scroll = new PageScrollBar(this);
    m_scroll->setObjectName(QStringLiteral("HScroll1"));
    m_scroll->setGeometry(pixelRect({840, 6780, 9735, 375}));
    m_scroll->setRange(m_navigation.minimum(), m_navigation.maximum());
    m_scroll->setValue(m_navigation.position());
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(1);
    // While the thumb is dragged the position changes once, on release.
    m_scroll->setTracking(false);
    m_scroll->setAccessibleName(lang::text(lang::TXT_ACC_SCROLL, m_edition));
    connect(m_scroll, &QScrollBar::valueChanged, this, &FrmGraphShow::scrollChanged);

    // The panel of a chosen stretch: Tab reaches its table right after the plot.
    m_panel = new StretchPanel(m_edition, this);
    m_panel->hide();
    m_panel->table()->installEventFilter(this);
    setTabOrder(m_picture, m_panel->table());
    setTabOrder(m_panel->table(), m_scroll);

    // No caption is cut off, whatever face the system substitutes; the top
    // row's captions stay above the controls they name.
    for (QLabel* label : findChildren<QLabel*>()) {
        fitLabelToText(label, Growth::UpAndDown);
        label->raise();
    }
}

void FrmGraphShow::buildCaptions()
{
    const captionlayout::GraphCaptions layout = captionlayout::graphCaptions(m_edition);
    const QFont font = captionFont(m_edition);
    const Qt::Alignment captionAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The captions of the top row stand right against the control they name.
    const Qt::Alignment fieldCaptionAlignment = Qt::AlignRight | Qt::AlignVCenter;
    auto text = [this](lang::TextId id) { return lang::text(id, m_edition); };

    QFont title = titleFont();
    if (m_edition == lang::Edition::Turkish)
        title.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    makeLabel(this, QStringLiteral("LabelTitle"), text(lang::TXT_GRAPH_TITLE),
              pixelRect(layout.title), captionAlignment, title);
    makeLabel(this, QStringLiteral("LabelRange"), text(lang::TXT_GRAPH_RANGE),
              pixelRect(layout.range), fieldCaptionAlignment, font);
    makeLabel(this, QStringLiteral("LabelStartTime"), text(lang::TXT_GRAPH_START_TIME),
              pixelRect(layout.startTime), fieldCaptionAlignment, font);
    makeLabel(this, QStringLiteral("LabelDataNo"), text(lang::TXT_GRAPH_COUNT),
              pixelRect(layout.count), fieldCaptionAlignment, font);

    m_range = new QComboBox(this);
    m_range->setObjectName(QStringLiteral("Combo1"));
    m_range->setEditable(true);
    m_range->setInsertPolicy(QComboBox::NoInsert);
    m_range->setCompleter(nullptr);
    // On Linux assistive technology names a combo box by its value and the
    // caption that labels it; the description says what the value is.
    m_range->setAccessibleName(lang::text(lang::TXT_ACC_RANGE, m_edition));
    m_range->setAccessibleDescription(lang::text(lang::TXT_ACC_RANGE, m_edition));
    m_range->lineEdit()->setAccessibleName(lang::text(lang::TXT_ACC_RANGE, m_edition));
    // The combo box would take a typed entry text as a choice of its own when
    // the field loses focus or Return is pressed; here Return takes a typed
    // range or refuses it, and leaving the field puts back the range in force.
    QObject::disconnect(m_range->lineEdit(), &QLineEdit::editingFinished, m_range, nullptr);
    QObject::disconnect(m_range->lineEdit(), &QLineEdit::returnPressed, m_range, nullptr);
    m_range->installEventFilter(this);
    m_range->lineEdit()->installEventFilter(this);
    m_range->setGeometry(pixelRect(layout.rangeSelector));
    for (const RangeEntry& entry : rangeTable())
        m_range->addItem(QString::fromUtf16(entry.text));
    m_range->setCurrentIndex(-1);
    // The range in force: 6000 for the live recording, the one a finished
    // recording was given.
    showRangeInForce();
    connect(m_range, &QComboBox::activated, this, &FrmGraphShow::rangeChosen);

    auto* fieldStyle = new FieldStyle(this);
    m_startTime = makeField(this, QStringLiteral("starttimetext"), pixelRect(layout.startTimeBox),
                            fieldStyle);
    m_count =
        makeField(this, QStringLiteral("NumberofAlltext"), pixelRect(layout.countBox), fieldStyle);
    m_startTime->setAccessibleName(lang::text(lang::TXT_ACC_START_TIME, m_edition));
    m_count->setAccessibleName(lang::text(lang::TXT_ACC_COUNT, m_edition));

    // A caption of the top row ends a few pixels before the control it names
    // and, where its text needs more room, reaches further to the left.
    const std::array<std::pair<const char*, QWidget*>, 3> named{
        {{"LabelRange", m_range}, {"LabelStartTime", m_startTime}, {"LabelDataNo", m_count}}};
    for (const auto& [name, control] : named) {
        auto* caption = findChild<QLabel*>(QLatin1String(name));
        QRect area = caption->geometry();
        area.moveRight(control->x() - 4);
        caption->setGeometry(area);
        caption->setBuddy(control);
    }
}

void FrmGraphShow::graphnewdata()
{
    const int count = m_store.count();
    // The count stays once the store is full; setText with a line edit's own
    // text can still repaint it.
    const QString countText = QString::number(count);
    if (m_count->text() != countText)
        m_count->setText(countText);
    if (count >= 1 && !m_startTimeShown) {
        // The first sample tells when the recording began, also when the
        // store was filled before the graph saw it (a recording given back
        // at start).
        const model::SampleRecord first = m_store.record(1);
        m_startTime->setText(first.date.toString() + QLatin1Char(' ') + first.time.toString());
        m_startTimeShown = true;
    }
    const bool moved = m_navigation.sampleCounted(count);
    if (count > samplesPerScreen) {
        const QSignalBlocker blocker(m_scroll);
        m_scroll->setRange(m_navigation.minimum(), m_navigation.maximum());
        m_scroll->setValue(m_navigation.position());
    }
    if (moved)
        m_navigation.positionChanged(m_navigation.position(), count);
    plot(Redraw::NewSamples);
    if ((m_cursor.cursor() && *m_cursor.cursor() > count) ||
        (m_cursor.selection() && m_cursor.selection()->last > count)) {
        m_cursor.samplesCounted(count);
        cursorChanged();
    }
}

void FrmGraphShow::frmrefresh()
{
    plot(Redraw::Full);
}

void FrmGraphShow::showChannel(int channel, bool shown)
{
    m_settings.channelShown[std::size_t(channel)] = shown;
    frmrefresh();
    // The panel shows the shown channels only.
    m_statistics.reset();
    showStretch();
}

void FrmGraphShow::scrollChanged(int position)
{
    m_navigation.positionChanged(position, m_store.count());
    plot();
}

void FrmGraphShow::rangeChosen()
{
    if (const RangeEntry* entry = findRange(m_range->currentText())) {
        m_settings.fullScale = entry->fullScale;
        showValueLabels(*entry);
    }
    plot();
}

void FrmGraphShow::showValueLabels(const RangeEntry& entry)
{
    for (int i = 0; i < 6; ++i)
        m_valueLabels[std::size_t(5 - i)]->setText(QString::fromUtf16(entry.labels[std::size_t(i)]));
}

void FrmGraphShow::rangeTyped()
{
    const QString typed = m_range->currentText();
    if (const RangeEntry* entry = typedRange(typed)) {
        QToolTip::hideText();
        m_range->setAccessibleDescription(lang::text(lang::TXT_ACC_RANGE, m_edition));
        m_range->setCurrentIndex(int(entry - rangeTable().data()));
        rangeChosen();
        return;
    }
    // Refused: the range in force comes back, and the user is told why, by
    // eye and by ear.
    showRangeInForce();
    m_range->lineEdit()->selectAll();
    QApplication::beep();
    const QString message = refusedRangeText(typed, m_edition);
    QToolTip::showText(m_range->mapToGlobal(QPoint(0, m_range->height())), message, m_range);
    QAccessibleEvent alert(m_range, QAccessible::Alert);
    m_range->setAccessibleDescription(message);
    QAccessible::updateAccessibility(&alert);
}

void FrmGraphShow::showRangeInForce()
{
    if (const RangeEntry* entry = rangeOf(m_settings.fullScale)) {
        const QString inForce = QString::fromUtf16(entry->text);
        if (m_range->currentText() != inForce)
            m_range->setEditText(inForce);
    }
}

bool FrmGraphShow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picture && cursorEvent(event))
        return true;
    if (event->type() == QEvent::KeyPress && watched == m_picture)
        return pageKey(static_cast<QKeyEvent*>(event)->key());
    if (event->type() == QEvent::KeyPress && watched == m_panel->table()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            copyStretch();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            m_cursor.clearSelection();
            cursorChanged();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress &&
        (watched == m_range || watched == m_range->lineEdit())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is taken here, once: the combo box hands it on to its field,
        // which would report it a second time.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            rangeTyped();
            return true;
        }
        // Stepping through the list starts at the range in force, also while
        // no entry is chosen yet.
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && m_range->currentIndex() < 0) {
            if (const RangeEntry* entry = rangeOf(m_settings.fullScale)) {
                const QSignalBlocker blocker(m_range);
                m_range->setCurrentIndex(int(entry - rangeTable().data()));
            }
        }
    }
    if (event->type() == QEvent::FocusOut &&
        (watched == m_range || watched == m_range->lineEdit()) &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        showRangeInForce();
        m_range->setAccessibleDescription(lang::text(lang::TXT_ACC_RANGE, m_edition));
    }
    return QWidget::eventFilter(watched, event);
}

bool FrmGraphShow::pageKey(int key)
{
    // A page step is a whole screen.
    const int screenSteps = samplesPerScreen / samplesPerStep;
    int position = m_scroll->value();
    switch (key) {
    case Qt::Key_PageUp:
        position -= screenSteps;
        break;
    case Qt::Key_PageDown:
        position += screenSteps;
        break;
    case Qt::Key_Home:
        position = m_scroll->minimum();
        break;
    case Qt::Key_End:
        position = m_scroll->maximum();
        break;
    default:
        return false;
    }
    m_scroll->setValue(std::clamp(position, m_scroll->minimum(), m_scroll->maximum()));
    return true;
}

bool FrmGraphShow::cursorEvent(QEvent* event)
{
    const int count = m_store.count();
    const std::optional<GraphView> view = m_navigation.view(count);
    const std::optional<int> cursorBefore = m_cursor.cursor();
    const std::optional<SampleStretch> selectionBefore = m_cursor.selection();
    switch (event->type()) {
    case QEvent::MouseMove:
        if (!view)
            return false;
        m_pointerX = static_cast<QMouseEvent*>(event)->position().x();
        m_cursor.pointerMoved(*view, m_pointerX);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!view || mouse->button() != Qt::LeftButton)
            return false;
        m_pointerX = mouse->position().x();
        if (event->type() == QEvent::MouseButtonPress)
            m_cursor.pointerPressed(*view, m_pointerX);
        else
            m_cursor.pointerReleased(*view, m_pointerX);
        break;
    }
    case QEvent::Leave:
        m_cursor.pointerLeft();
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            copyStretch();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            if (!cursorBefore && !selectionBefore)
                return false;
            m_cursor.clear();
            break;
        }
        if (key->key() != Qt::Key_Left && key->key() != Qt::Key_Right)
            return false;
        if (!view)
            return true;
        m_cursor.arrowKey(key->key(), key->modifiers().testFlag(Qt::ShiftModifier), *view, count);
        // A cursor that left the view turns it, as far as it must.
        if (const std::optional<int> k = m_cursor.cursor(); k && !viewShows(*view, *k))
            m_scroll->setValue(positionShowing(*k, m_navigation.position(), count));
        break;
    }
    default:
        return false;
    }
    if (m_cursor.cursor() != cursorBefore || m_cursor.selection() != selectionBefore)
        cursorChanged();
    // A press at the edge is no drag to it yet.
    if (event->type() != QEvent::MouseButtonPress)
        followDragEdge();
    return true;
}

void FrmGraphShow::followDragEdge()
{
    if (m_cursor.dragEdge(m_pointerX, GraphPlotter::width) == 0) {
        m_edgeTurn->stop();
        return;
    }
    if (m_edgeTurn->isActive())
        return;
    m_edgeTurn->start();
    turnAtEdge();
}

void FrmGraphShow::turnAtEdge()
{
    const int count = m_store.count();
    const std::optional<GraphView> view = m_navigation.view(count);
    const int edge = m_cursor.dragEdge(m_pointerX, GraphPlotter::width);
    // A release the plot never saw (the grab was broken) ends the turning too.
    if (!view || edge == 0 || !QGuiApplication::mouseButtons().testFlag(Qt::LeftButton)) {
        m_edgeTurn->stop();
        return;
    }
    // The view turns to show the sample just past its edge, as far as the
    // arrow key that reached it would turn it; past the first or the last
    // sample there is nothing to turn to.
    const int past = edge < 0 ? view->base : view->base + view->length + 1;
    if (past >= 1 && past <= count)
        m_scroll->setValue(positionShowing(past, m_navigation.position(), count));
    const std::optional<GraphView> turned = m_navigation.view(count);
    if (!turned)
        return;
    const std::optional<int> cursorBefore = m_cursor.cursor();
    const std::optional<SampleStretch> selectionBefore = m_cursor.selection();
    m_cursor.pointerMoved(*turned, m_pointerX);
    if (m_cursor.cursor() != cursorBefore || m_cursor.selection() != selectionBefore)
        cursorChanged();
}

void FrmGraphShow::cursorChanged()
{
    m_picture->update();
    showStretch();
    m_picture->descriptionChanged();
}

void FrmGraphShow::showStretch()
{
    const std::optional<SampleStretch> stretch = m_cursor.selection();
    if (!stretch) {
        m_statistics.reset();
        const bool hadFocus = m_panel->table()->hasFocus();
        m_panel->hide();
        if (hadFocus)
            m_picture->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!m_statistics || m_statistics->first != stretch->first ||
        m_statistics->last != stretch->last) {
        if (!m_times || m_times->count() != m_store.count())
            m_times.emplace(m_store);
        m_statistics = model::stretchStatistics(m_store, *m_times, stretch->first, stretch->last);
        m_panel->showTable(
            stretchTable(*m_statistics, m_settings.channelShown, m_separator, m_edition));
    }
    // The panel takes the upper corner away from the stretch.
    bool left = false;
    if (const std::optional<GraphView> view = m_navigation.view(m_store.count())) {
        const int first = std::max(stretch->first, view->base + 1);
        const int last = std::min(stretch->last, view->base + view->length);
        left = xOfSample(*view, first) + xOfSample(*view, last) > GraphPlotter::width;
    }
    const int x = left ? overlayMargin : GraphPlotter::width - overlayMargin - m_panel->width();
    m_panel->move(plotOrigin + QPoint(x, overlayMargin));
    m_panel->show();
    m_panel->raise();
}

void FrmGraphShow::copyStretch()
{
    if (!m_statistics)
        return;
    output::OutputFormat format;
    format.edition = m_edition;
    format.decimalSeparator = m_separator;
    QGuiApplication::clipboard()->setText(output::statisticsText(*m_statistics, format));
}

void FrmGraphShow::setDecimalSeparator(QChar separator)
{
    m_separator = separator;
    m_statistics.reset();
    showStretch();
    m_picture->update();
}

QString FrmGraphShow::plotDescription() const
{
    const std::optional<GraphView> view = m_navigation.view(m_store.count());
    if (const std::optional<int> k = m_cursor.cursor(); k && view && viewShows(*view, *k))
        return readoutSentence(m_store, *k, m_separator, m_edition);
    return graphDescription(m_store, m_settings, view, m_edition, m_separator);
}

void FrmGraphShow::drawOverlay(QPainter& painter) const
{
    const std::optional<GraphView> view = m_navigation.view(m_store.count());
    if (!view)
        return;
    const int height = GraphPlotter::height;
    if (const std::optional<SampleStretch> stretch = m_cursor.selection()) {
        const int first = std::max(stretch->first, view->base + 1);
        const int last = std::min(stretch->last, view->base + view->length);
        if (first <= last) {
            const int left = xOfSample(*view, first);
            const int right = xOfSample(*view, last);
            painter.fillRect(QRect(left, 0, right - left + 1, height), stretchColour);
        }
    }
    const std::optional<int> k = m_cursor.cursor();
    if (!k || !viewShows(*view, *k))
        return;
    const int x = xOfSample(*view, *k);
    painter.setPen(QPen(cursorColour, 0));
    painter.drawLine(QPoint(x, 0), QPoint(x, height - 1));

    const Readout readout = readoutOf(m_store, *k, m_separator, m_edition);
    QStringList lines{readout.sample, readout.moment};
    for (const QString& value : readout.values)
        lines << value;
    painter.setFont(readoutFont());
    const QFontMetrics metrics = painter.fontMetrics();
    // The box holds the text's ink (each line on its baseline, the first at
    // 0) with the same room on every side, whatever the edition's words and
    // the face that draws them: the room is half a capital's height.
    const int lineSpacing = metrics.lineSpacing();
    QRect ink;
    for (int i = 0; i < int(lines.size()); ++i)
        ink |= metrics.tightBoundingRect(lines.at(i)).translated(0, i * lineSpacing);
    const int padding = std::max(readoutPadding, (metrics.capHeight() + 1) / 2);
    // The frame's line, then the room.
    const int inset = 1 + padding;
    const QSize box(ink.width() + 2 * inset, ink.height() + 2 * inset);
    // Beside the line, on its right while there is room, at the plot's foot,
    // away from the panel at the top.
    int left = x + readoutGap;
    if (left + box.width() > GraphPlotter::width - 1)
        left = x - readoutGap - box.width();
    const QRect frame(QPoint(left, height - overlayMargin - box.height()), box);
    painter.setPen(readoutFrame);
    painter.setBrush(readoutBackground);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    const QPoint origin = frame.topLeft() + QPoint(inset - ink.left(), inset - ink.top());
    for (int i = 0; i < int(lines.size()); ++i) {
        // The values in their channels' colours, as the status strip writes them.
        painter.setPen(i < 2 ? palette().color(QPalette::Text) : palette::statusColour(i - 2));
        painter.drawText(origin + QPoint(0, i * lineSpacing), lines.at(i));
    }
}

void FrmGraphShow::plot(Redraw redraw)
{
    const std::optional<GraphView> view = m_navigation.view(m_store.count());
    const PlotContent wanted = PlotContent::of(view, m_settings);
    QImage& image = m_picture->image();
    if (!m_picture->imageFitsScreen()) {
        image = m_plotter.blankImage(m_picture->screenRatio(), m_picture->screenFormat());
        redraw = Redraw::Full;
    }
    if (redraw == Redraw::NewSamples && m_shown == wanted) {
        // Nothing new in view: a held screen that is full already.
    } else if (redraw == Redraw::NewSamples && extendsDrawing(m_shown, wanted)) {
        m_picture->update(
            m_plotter.extend(image, m_store, m_settings, *view, m_shown.view->length));
    } else {
        m_plotter.draw(image, m_store, m_settings, view);
        m_picture->update();
    }
    m_shown = wanted;
    if (!view)
        return;
    const std::array<int, timeLabelCount> samples = timeLabelSamples(*view);
    for (int i = 0; i < timeLabelCount; ++i) {
        const int k = samples[std::size_t(i)];
        // QLabel ignores a text equal to the one it shows.
        m_timeLabels[std::size_t(i)]->setText(k > 0 ? m_store.timeText(k).toString()
                                                    : QStringLiteral(" "));
    }
}

void FrmGraphShow::printsub()
{
    // The page shows the graph alone: no cursor, read-out, stretch, panel
    // or focus ring.
    const bool panelShown = m_panel->isVisible();
    QWidget* focused = QApplication::focusWidget();
    m_panel->hide();
    m_picture->setMarksShown(false);
    const QImage window = grab().toImage();
    m_picture->setMarksShown(true);
    if (panelShown) {
        m_panel->show();
        if (focused == m_panel->table())
            focused->setFocus(Qt::OtherFocusReason);
    }
    QString error;
    const bool printed = m_printer.printImage(window, &error);
    plot();
    if (!printed)
        m_messages.showMessage(lang::text(lang::TXT_PRINT_TITLE, m_edition),
                               lang::text(lang::TXT_PRINT_ERROR, m_edition));
}

const QImage& FrmGraphShow::plotImage() const
{
    return m_picture->image();
}

void FrmGraphShow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), windowColour);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::WindowText));
    for (const int x : tickApexes) {
        const std::array<QPoint, 3> triangle{QPoint(x, tickTop),
                                             QPoint(x - tickHalfWidth, tickBase),
                                             QPoint(x + tickHalfWidth, tickBase)};
        painter.drawPolygon(triangle.data(), int(triangle.size()));
    }
}

} // namespace graph

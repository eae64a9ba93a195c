/*
 * Shows a finished recording read from a file in a window of its own: a column of texts about the
 * file on the left, and the graph and status strip over the viewer's own sample store. The
 * constructor fills the store from the rows first, computes the extremes and the full scale from
 * it, and only then creates the panels, which read that store and the settings. The destructor
 * removes the panels before the store goes. paintEvent paints the whole window in the column's
 * colour, which is seen only where no child covers it.
 */
#include "recordingviewer.h"

#include "focusorder.h"
#include "frmgraphshow.h"
#include "openedrecording.h"
#include "palette.h"
#include "panellayout.h"
#include "rangetable.h"
#include "statusfrm.h"
#include "texts.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <QtMath>

#include <algorithm>

namespace {

// The file column's light blue, the toolbar band's lightest.
const QColor columnBackground(226, 240, 253);
// Colour of the bold headings above each value in the file column.
const QColor captionColour(36, 80, 150);

// Space around the column's contents; name fields are narrowed by twice this so they fit inside
// it.
constexpr int columnMargin = 10; // px

// A file or folder name shown whole in a column `width` wide: it wraps
// anywhere where it must (a kept recording's name has no spaces, and no line
// may break between a hyphen and a digit), stays selectable and is copied
// as it is. Never markup.
QTextEdit* nameField(const QString& name, int width, QWidget* parent)
{
    // A read-only text edit, not a label, so that a long name without spaces can wrap anywhere and
    // still be selected with the mouse.
    auto* field = new QTextEdit(parent);
    field->setPlainText(name);
    field->setReadOnly(true);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    field->setFocusPolicy(Qt::NoFocus);
    field->setFrameShape(QFrame::NoFrame);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    field->viewport()->setAutoFillBackground(false);
    field->setAccessibleName(name);
    QTextDocument* document = field->document();
    document->setDocumentMargin(0);
    // The document is laid out at the column's width first, so its height is that of the wrapped
    // text; the field is then fixed to that height, rounded up so the last line is not cut.
    document->setTextWidth(width);
    field->setFixedSize(width, qCeil(document->size().height()));
    return field;
}

} // namespace

RecordingViewer::RecordingViewer(const RecordingView& view,
                                 const std::vector<output::CsvRow>& samples, model::Clock& clock,
                                 graph::GraphPrinter& printer, MessageSink& messages,
                                 const output::OutputFormat& format, QWidget* parent)
    : QWidget(parent, Qt::Window), m_store(clock), m_status(format.decimalSeparator)
{
    setObjectName(QStringLiteral("recordingviewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(view.title);
    setWindowIcon(QIcon(QStringLiteral(":/meter/meter-icon.svg")));
    setPalette(palette::designPalette());
    const QRect graph = panellayout::frmgraphshow();
    const QRect strip = panellayout::statusfrm();
    // The width is the main window's; the height stacks the graph above the status strip.
    setFixedSize(panellayout::mainWidth, graph.height() + strip.height());

    // The store is filled and the extremes computed before any panel exists, so each panel's first
    // drawing already sees the whole recording.
    m_store.initialiseStore();
    output::restoreSamples(m_store, samples);
    m_status.showExtremes(m_store);

    buildFileColumn(view, format.edition);

    // A finished recording is shown in the smallest range that holds it.
    double largest = 0.0;
    // Store indexes run from 1 to count(); the largest value of every channel over every sample
    // decides the range, and an empty store leaves it at 0.
    for (int k = 1; k <= m_store.count(); ++k)
        for (const model::Channel channel : model::allChannels)
            largest = std::max(largest, m_store.value(k, channel));
    m_settings.fullScale = graph::rangeHolding(largest).fullScale;

    m_graph = new graph::FrmGraphShow(m_store, m_settings, printer, messages, format.edition, this);
    m_graph->setDecimalSeparator(format.decimalSeparator);
    // The layout rectangles are in the main window's coordinates; shifting up by the graph's top
    // puts the graph at this window's top edge and keeps its left offset, which leaves room for
    // the file column.
    m_graph->setGeometry(graph.translated(0, -graph.top()));
    m_statusfrm = new StatusFrm(m_status, clock, format.edition, this);
    // The strip's top moves to the graph's height, so it sits directly below the graph.
    m_statusfrm->setGeometry(strip.translated(0, graph.height() - strip.top()));
    m_statusfrm->stopClock();
    connect(m_statusfrm, &StatusFrm::channelToggled, m_graph, &graph::FrmGraphShow::showChannel);

    // The strip draws the extremes already computed into the status model, and the graph draws the
    // stored samples once.
    m_statusfrm->showExtremes();
    m_graph->graphnewdata();

    auto* close = new QShortcut(QKeySequence::Close, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    chainFocus({m_graph, m_statusfrm});
}

RecordingViewer::~RecordingViewer()
{
    // Children would be deleted by the QWidget base destructor, which runs after the members are
    // destroyed; deleting the panels here keeps them from outliving the store and settings they
    // read.
    delete m_graph;
    delete m_statusfrm;
}

void RecordingViewer::buildFileColumn(const RecordingView& view, lang::Edition edition)
{
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("filecolumn"));
    // The column fills the space left of the graph, as wide as the graph's left offset and as tall
    // as the graph.
    column->setGeometry(0, 0, panellayout::frmgraphshow().left(),
                        panellayout::frmgraphshow().height());
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(columnMargin, columnMargin, columnMargin, columnMargin);
    QFont captionFont = font();
    captionFont.setBold(true);
    const auto add = [&](lang::TextId caption, const QString& value, const char* name,
                         bool isName = false) {
        auto* heading = new QLabel(lang::text(caption, edition), column);
        heading->setFont(captionFont);
        QPalette palette = heading->palette();
        palette.setColor(QPalette::WindowText, captionColour);
        heading->setPalette(palette);
        QWidget* shown = nullptr;
        if (isName) {
            // The name field's width is the column's minus both margins, so its wrapped height
            // matches the space the layout gives it.
            shown = nameField(value, column->width() - 2 * columnMargin, column);
        } else {
            auto* label = new QLabel(value, column);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            shown = label;
        }
        // Each shown value gets an object name so it can be found by name.
        shown->setObjectName(QLatin1String(name));
        layout->addWidget(heading);
        layout->addWidget(shown);
        layout->addSpacing(6);
    };
    add(lang::TXT_VIEWER_FILE, view.fileName, "filename", true);
    add(lang::TXT_VIEWER_FOLDER, view.folder, "folder", true);
    add(lang::TXT_VIEWER_SAMPLES, view.samples, "samples");
    add(lang::TXT_VIEWER_FIRST, view.first, "first");
    add(lang::TXT_VIEWER_LAST, view.last, "last");
    // The note on a partly read file appears only when the view carries one, below the last value.
    if (!view.partly.isEmpty()) {
        auto* partly = new QLabel(view.partly, column);
        partly->setObjectName(QStringLiteral("partly"));
        partly->setTextFormat(Qt::PlainText);
        partly->setWordWrap(true);
        partly->setStyleSheet(QStringLiteral(
            "QLabel { color: rgb(110, 58, 0); background: rgb(255, 246, 214);"
            " border: 1px solid rgb(214, 160, 60); border-radius: 4px; padding: 2px; }"));
        layout->addWidget(partly);
    }
    // The stretch keeps all entries packed at the top of the column.
    layout->addStretch(1);
}

void RecordingViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), columnBackground);
}

#include "mainform.h"

#include "accessibility.h"
#include "focusorder.h"
#include "frmgraphshow.h"
#include "graphprinter.h"
#include "messageboxsink.h"
#include "meterlink.h"
#include "numbertext.h"
#include "opendialog.h"
#include "openedrecording.h"
#include "palette.h"
#include "panellayout.h"
#include "recording.h"
#include "recordingview.h"
#include "recordingviewer.h"
#include "samplereport.h"
#include "samplestore.h"
#include "statusfrm.h"
#include "tableshow.h"
#include "texts.h"

#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

namespace {

// The client area's own colour, seen only where no panel covers it.
const QColor clientBackground(128, 255, 255);

} // namespace

MainForm::MainForm(model::Recording& recording, graph::GraphSettings& settings,
                   meterlink::MeterLink& link, const MainFormServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_store(recording.store()),
      m_link(link), m_services(services), m_saveDialog(services.saveDialog, services.isReservedPath,
                                                       services.messages, services.format.edition),
      m_edition(services.format.edition)
{
    installAccessibility();
    setObjectName(QStringLiteral("mainform"));
    setWindowTitle(lang::text(lang::TXT_MAIN_TITLE, m_edition));
    setWindowIcon(QIcon(QStringLiteral(":/meter/meter-icon.svg")));
    setFixedSize(panellayout::mainWidth, panellayout::mainHeight);
    // The panels draw fixed light surfaces; their texts stay dark whatever
    // the desktop's theme. Set before they exist, so each inherits it.
    setPalette(palette::designPalette());
    setAcceptDrops(true);

    // The panels in their order of creation, each placed from those before it.
    m_toolbar = new Toolbar(m_store, *this, panellayout::mainWidth, m_edition, this);
    m_toolbar->setGeometry(panellayout::toolbar());

    m_tableshow = new TableShow(
        recording.display(), [&link](std::uint8_t keyCode) { link.sendKey(keyCode); }, this);
    m_tableshow->setGeometry(panellayout::tableshow());
    m_tableshow->setAreaSource([this] {
        const int n = m_store.count();
        return n > 0 ? model::numberText(m_store.value(n, model::area),
                                         m_services.format.decimalSeparator)
                     : QString();
    });

    m_statusfrm = new StatusFrm(recording.status(), services.clock, m_edition, this);
    m_statusfrm->setGeometry(panellayout::statusfrm());

    m_graph = new graph::FrmGraphShow(m_store, settings, services.printer, services.messages,
                                      m_edition, this);
    m_graph->setGeometry(panellayout::frmgraphshow());
    m_graph->setDecimalSeparator(m_services.format.decimalSeparator);

    // A frame's effects: the display, then (once stored) the extremes, then
    // the graph.
    connect(&recording, &model::Recording::frameShown, m_tableshow, &TableShow::refresh);
    connect(&recording, &model::Recording::offlineShown, m_tableshow, &TableShow::refresh);
    connect(&recording, &model::Recording::sampleAppended, m_statusfrm, &StatusFrm::showExtremes);
    connect(&recording, &model::Recording::sampleAppended, m_graph,
            &graph::FrmGraphShow::graphnewdata);
    connect(&recording, &model::Recording::storeFull, m_statusfrm, &StatusFrm::showStoreFull);
    connect(m_statusfrm, &StatusFrm::channelToggled, m_graph, &graph::FrmGraphShow::showChannel);

    // The port in use, shown on the strip while the pointer rests on it.
    const auto showPort = [this] {
        m_statusfrm->setToolTip(lang::text(lang::TXT_TIP_PORT, m_edition).arg(portText()));
    };
    showPort();
    connect(&link, &meterlink::MeterLink::stateChanged, this, showPort);

    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &MainForm::showAbout);
    // Tab reads the window as the eye does: the meter, the toolbar, the graph, the strip.
    chainFocus({m_tableshow, m_toolbar, m_graph, m_statusfrm});

    if (m_store.count() > 0) {
        m_statusfrm->showExtremes();
        m_graph->graphnewdata();
    }
    if (m_store.isFull())
        m_statusfrm->showStoreFull(m_store.count());
}

MainForm::~MainForm() = default;

void MainForm::centreOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        QRect placed = geometry();
        placed.moveCenter(available.center());
        // Whole on the screen, its top left corner first where it cannot be.
        placed.moveRight(std::min(placed.right(), available.right()));
        placed.moveBottom(std::min(placed.bottom(), available.bottom()));
        placed.moveLeft(std::max(placed.left(), available.left()));
        placed.moveTop(std::max(placed.top(), available.top()));
        move(placed.topLeft());
    }
}

void MainForm::showAbout()
{
    const QString recovery = m_services.recoveryPath ? m_services.recoveryPath() : QString();
    m_services.messages.showMessage(
        lang::text(lang::TXT_ABOUT_TITLE, m_edition),
        lang::text(lang::TXT_ABOUT_TEXT, m_edition)
            .arg(lang::text(lang::TXT_TOOLBAR_TITLE, m_edition), QStringLiteral(METER_VERSION),
                 portText(),
                 recovery.isEmpty() ? lang::text(lang::TXT_ABOUT_NO_RECOVERY_FILE, m_edition)
                                    : QDir::toNativeSeparators(recovery)));
}

QString MainForm::portText() const
{
    const QString port = m_link.portName();
    return port.isEmpty() ? lang::text(lang::TXT_ABOUT_NO_PORT, m_edition) : port;
}

void MainForm::runFileAction(const FileButton& file)
{
    switch (file.kind) {
    case FileButton::Kind::open:
        openRecording();
        return;
    case FileButton::Kind::save:
        saveWith(file.save);
        return;
    case FileButton::Kind::print:
        printGraph();
        return;
    }
}

void MainForm::openRecording()
{
    output::OpenDialog& dialog = m_services.openDialog;
    dialog.setTitle(lang::text(lang::TXT_OPEN_DIALOG_TITLE, m_edition));
    dialog.setFilters({lang::text(lang::TXT_OPEN_FILTER, m_edition),
                       lang::text(lang::TXT_OPEN_ALL_FILES, m_edition)});
    const QString path = dialog.showOpen();
    if (!path.isEmpty())
        openRecordingFile(path);
}

RecordingViewer* MainForm::openRecordingFile(const QString& path)
{
    const output::OpenedRecording opened = output::openRecording(path, m_services.format.codePage);
    RecordingViewer* viewer = nullptr;
    if (const std::optional<RecordingView> view = recordingViewOf(opened, path, m_edition)) {
        viewer = new RecordingViewer(*view, opened.samples, m_services.clock, m_services.printer,
                                     m_services.messages, m_services.format, this);
        viewer->show();
    }
    const QString message = openingMessage(opened, path, m_edition);
    if (!message.isEmpty())
        m_services.messages.showMessage(lang::text(lang::TXT_MSG_TITLE, m_edition), message);
    return viewer;
}

QList<RecordingViewer*> MainForm::viewers() const
{
    return findChildren<RecordingViewer*>(Qt::FindDirectChildrenOnly);
}

void MainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && !droppedFile(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainForm::dropEvent(QDropEvent* event)
{
    const QString path = event->mimeData() ? droppedFile(*event->mimeData()) : QString();
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over, so that a message box does not hold the
    // program that dragged the file.
    QTimer::singleShot(0, this, [this, path] { openRecordingFile(path); });
}

output::OutputResult MainForm::saveWith(FileButton::Save save)
{
    const output::OutputResult result =
        save(m_store, m_saveDialog, m_services.clock, m_services.format);
    if (result.status == output::OutputResult::failed)
        m_services.messages.showMessage(lang::text(lang::TXT_MSG_TITLE, m_edition),
                                        output::failureText(result, m_edition));
    // Reception needs nothing back: the port is read on a thread of its own,
    // which a busy window neither holds up nor lets bytes pile up for.
    return result;
}

void MainForm::printGraph()
{
    // With no printer at all the user learns how to set one up; a printer
    // that fails is the graph's own "Printer error!".
    if (!m_services.printer.hasPrinter()) {
        m_services.messages.showMessage(lang::text(lang::TXT_PRINT_TITLE, m_edition),
                                        lang::text(lang::TXT_NO_PRINTER, m_edition));
        return;
    }
    m_graph->printsub();
}

void MainForm::minimiseMainWindow()
{
    showMinimized();
}

void MainForm::closeMainWindow()
{
    close();
}

void MainForm::closeEvent(QCloseEvent* event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    // A close asked for while the question or the Save dialog is open waits for them.
    if (m_closing) {
        event->ignore();
        return;
    }
    m_closing = true;
    // The graph draws from two samples on; fewer are not worth a question.
    const YesNoQuestion::Answer answer =
        m_store.count() > 1
            ? m_services.questions.askYesNo(lang::text(lang::TXT_MSG_TITLE, m_edition),
                                            lang::text(lang::TXT_SAVE_QUESTION, m_edition))
            : YesNoQuestion::Answer::no;
    if (answer == YesNoQuestion::Answer::notNow) {
        // Escape or the box closed: not now. The window stays, recording and
        // protected as before.
        m_closing = false;
        event->ignore();
        return;
    }
    if (answer == YesNoQuestion::Answer::yes) {
        const output::OutputResult saved = saveWith(output::saveReport);
        if (saved.status != output::OutputResult::written) {
            // Failed (the user was told why) or cancelled: the window stays
            // with every sample, for another place or a close without saving.
            m_closing = false;
            event->ignore();
            return;
        }
    }
    m_closing = false;
    m_closed = true;
    // The viewers go with the window; they hold nothing to save.
    for (RecordingViewer* viewer : viewers())
        viewer->close();
    m_link.shutdown();
    emit recordingSettled();
    event->accept();
}

void MainForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), clientBackground);
}

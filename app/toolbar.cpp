#include "toolbar.h"

#include "picturebutton.h"
#include "samplestore.h"
#include "texts.h"
#include "windowdrag.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

namespace {

using Number = ToolbarPictures::Number;

constexpr int labelledTop = 24; // px
// The minimise and close buttons sit 5 px below their design top of 8 px.
constexpr int smallTop = 8 + 5;
constexpr int minimiseLeft = 848;
constexpr int closeLeft = 880;

// Left edges of open, export, saveas and toolprint. The wider start pictures
// of the German and Turkish editions come with left edges of their own; OPEN
// sits one button's pitch left of EXPORT, clear of the title.
struct LabelledLefts
{
    int openLeft;
    int exportLeft;
    int saveAsLeft;
    int printLeft;
};

LabelledLefts labelledLefts(lang::Edition edition)
{
    switch (edition) {
    case lang::Edition::English:
        return {464, 552, 640, 728};
    case lang::Edition::German:
        return {472, 560, 648, 736};
    case lang::Edition::Turkish:
        return {456, 544, 632, 720};
    }
    return {464, 552, 640, 728};
}

} // namespace

Toolbar::Toolbar(const model::SampleStore& store, ToolbarActions& actions, int width,
                 lang::Edition edition, QWidget* parent)
    : QWidget(parent), m_store(store), m_actions(actions), m_pictures(edition)
{
    setObjectName(QStringLiteral("toolbar"));
    setFixedSize(width, toolbarHeight);
    setAccessibleName(lang::text(lang::TXT_TOOLBAR_TITLE, edition));

    const auto labelled = [this, edition](Number normal, Number hover, lang::TextId tip,
                                          lang::TextId accessibleName, int left, const char* name) {
        auto* button = new PictureButton(m_pictures, normal, hover, lang::text(tip, edition),
                                         lang::text(accessibleName, edition), this);
        button->setObjectName(QLatin1String(name));
        button->move(left, labelledTop);
        return button;
    };
    const LabelledLefts lefts = labelledLefts(edition);
    m_open = labelled(ToolbarPictures::OpenNormal, ToolbarPictures::OpenHover, lang::TXT_TIP_OPEN,
                      lang::TXT_ACC_OPEN, lefts.openLeft, "open");
    m_export = labelled(ToolbarPictures::ExportNormal, ToolbarPictures::ExportHover,
                        lang::TXT_TIP_EXPORT, lang::TXT_ACC_EXPORT, lefts.exportLeft, "export");
    m_saveAs = labelled(ToolbarPictures::SaveAsNormal, ToolbarPictures::SaveAsHover,
                        lang::TXT_TIP_SAVEAS, lang::TXT_ACC_SAVEAS, lefts.saveAsLeft, "saveas");
    m_print = labelled(ToolbarPictures::PrintNormal, ToolbarPictures::PrintHover,
                       lang::TXT_TIP_PRINT, lang::TXT_ACC_PRINT, lefts.printLeft, "toolprint");

    auto* minimise =
        new PictureButton(m_pictures.minimisePicture(), lang::text(lang::TXT_TIP_MIN, edition),
                          lang::text(lang::TXT_ACC_MINIMISE, edition), this);
    minimise->setObjectName(QStringLiteral("toolmin"));
    minimise->move(minimiseLeft, smallTop);
    auto* close =
        new PictureButton(m_pictures.closePicture(), lang::text(lang::TXT_TIP_CLOSE, edition),
                          lang::text(lang::TXT_ACC_CLOSE, edition), this);
    close->setObjectName(QStringLiteral("toolclose"));
    close->move(closeLeft, smallTop);

    connect(m_open, &PictureButton::clicked, this, &Toolbar::openClicked);
    connect(m_export, &PictureButton::clicked, this, &Toolbar::exportClicked);
    connect(m_saveAs, &PictureButton::clicked, this, &Toolbar::saveAsClicked);
    connect(m_print, &PictureButton::clicked, this, &Toolbar::printClicked);
    connect(minimise, &PictureButton::clicked, this, [this] { m_actions.minimiseMainWindow(); });
    connect(close, &PictureButton::clicked, this, [this] { m_actions.closeMainWindow(); });

    for (const ToolbarShortcut& shortcut : toolbarShortcuts()) {
        PictureButton* button = findChild<PictureButton*>(QLatin1String(shortcut.button));
        auto* keys = new QShortcut(shortcut.keys, this);
        keys->setContext(Qt::WindowShortcut);
        connect(keys, &QShortcut::activated, button, &PictureButton::click);
    }
}

QList<ToolbarShortcut> toolbarShortcuts()
{
    // The desktop's own keys where it has them; the usual ones where it has none.
    const auto standard = [](QKeySequence::StandardKey key, const QKeySequence& fallback) {
        const QKeySequence sequence(key);
        return sequence.isEmpty() ? fallback : sequence;
    };
    QList<ToolbarShortcut> shortcuts{
        {"open", standard(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O))},
        {"export", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"saveas", standard(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S))},
        {"toolprint", standard(QKeySequence::Print, QKeySequence(Qt::CTRL | Qt::Key_P))},
        {"toolclose", standard(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q))},
    };
    // Ctrl+Q closes also where the desktop's key for quitting is another.
    if (shortcuts.last().keys != QKeySequence(Qt::CTRL | Qt::Key_Q))
        shortcuts.append({"toolclose", QKeySequence(Qt::CTRL | Qt::Key_Q)});
    return shortcuts;
}

void Toolbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_pictures.background());
}

void Toolbar::mousePressEvent(QMouseEvent*)
{
    beginWindowDrag(this);
}

// Opening does not depend on the recording: an empty store opens as well.
void Toolbar::openClicked()
{
    m_open->setPicture(ToolbarPictures::OpenNormal);
    m_actions.openRecording();
}

// The picture goes back to normal before the store is looked at, so a click
// on an empty store still shows it.
void Toolbar::exportClicked()
{
    m_export->setPicture(ToolbarPictures::ExportNormal);
    if (m_store.count() == 0)
        return;
    m_actions.exportCsv();
}

// With an empty store nothing happens at all: the hover picture stays.
void Toolbar::saveAsClicked()
{
    if (m_store.count() == 0)
        return;
    m_saveAs->setPicture(ToolbarPictures::SaveAsNormal);
    m_actions.saveReport();
}

void Toolbar::printClicked()
{
    m_print->setPicture(ToolbarPictures::PrintNormal);
    m_actions.printGraph();
}

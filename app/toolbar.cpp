#include "toolbar.h"

#include "picturebutton.h"
#include "samplestore.h"
#include "texts.h"
#include "windowdrag.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include <iterator>

namespace {

constexpr int labelledTop = 24; // px
// The minimise and close buttons sit 5 px below their design top of 8 px.
constexpr int smallTop = 8 + 5;
constexpr int minimiseLeft = 848;
constexpr int closeLeft = 880;

// Left edge of the first file button in each edition; the others follow
// one pitch apart. The wider start pictures of the German and Turkish
// editions come with left edges of their own; OPEN, the first, sits clear of
// the title.
int firstFileLeft(lang::Edition edition)
{
    switch (edition) {
    case lang::Edition::English:
        return 464;
    case lang::Edition::German:
        return 472;
    case lang::Edition::Turkish:
        return 456;
    }
    return 464;
}
constexpr int filePitch = 88;

} // namespace

Toolbar::Toolbar(const model::SampleStore& store, ToolbarActions& actions, int width,
                 lang::Edition edition, QWidget* parent)
    : QWidget(parent), m_store(store), m_actions(actions), m_pictures(edition)
{
    setObjectName(QStringLiteral("toolbar"));
    setFixedSize(width, toolbarHeight);
    setAccessibleName(lang::text(lang::TXT_TOOLBAR_TITLE, edition));

    for (std::size_t i = 0; i < std::size(fileButtons); ++i) {
        const FileButton& file = fileButtons[i];
        auto* button =
            new PictureButton(m_pictures, file.normal, file.hover, lang::text(file.tip, edition),
                              lang::text(file.accessibleName, edition), this);
        button->setObjectName(QLatin1String(file.name));
        button->move(firstFileLeft(edition) + int(i) * filePitch, labelledTop);
        connect(button, &PictureButton::clicked, this,
                [this, button, &file] { fileClicked(*button, file); });
    }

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
    QList<ToolbarShortcut> shortcuts;
    for (const FileButton& file : fileButtons)
        shortcuts.append({file.name, standard(file.desktopKeys, QKeySequence(file.usualKeys))});
    shortcuts.append(
        {"toolclose", standard(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q))});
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

// The picture goes back to normal before the action runs, so that the
// button shows it during the action; on an empty store the row says what
// happens instead.
void Toolbar::fileClicked(PictureButton& button, const FileButton& file)
{
    const bool empty = m_store.count() == 0;
    if (empty && file.whenEmpty == FileButton::WhenEmpty::nothing)
        return;
    button.setPicture(file.normal);
    if (empty && file.whenEmpty == FileButton::WhenEmpty::showsNormal)
        return;
    m_actions.runFileAction(file);
}

#include "statusfrm.h"

#include "captionlayout.h"
#include "captionstyle.h"
#include "clock.h"
#include "fieldstyle.h"
#include "palette.h"
#include "placement.h"
#include "samplestore.h"
#include "texts.h"
#include "windowdrag.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

using model::Channel;
using model::StatusColumn;

constexpr std::array<lang::TextId, model::channelCount> rowCaptions{
    lang::TXT_STATUS_VELOCITY, lang::TXT_STATUS_TEMPERATURE, lang::TXT_STATUS_FLOW,
    lang::TXT_STATUS_AREA};
constexpr std::array<lang::TextId, model::channelCount> rowNames{
    lang::TXT_ACC_VELOCITY, lang::TXT_ACC_TEMPERATURE, lang::TXT_ACC_FLOW, lang::TXT_ACC_AREA};
constexpr std::array<lang::TextId, 3> columnNames{lang::TXT_ACC_MAXIMUM, lang::TXT_ACC_MINIMUM,
                                                  lang::TXT_ACC_UNIT};

// The blue band behind everything: the toolbar's mid blue at the top edge,
// turning light behind the rows so that the coloured captions stay readable.
const QColor bandTop(52, 108, 196);
const QColor bandRows(164, 200, 240);
const QColor bandBottom(232, 244, 254);
const QColor bandEdge(36, 80, 150);

// Field geometry in pixels: each row's fields are centred on its check box.
constexpr int fieldHeight = 21;
constexpr int fieldRaise = 2;
constexpr int extremeFieldWidth = 112;
constexpr int unitFieldWidth = 56;

// The store-full line and the line that says the recording is no longer
// protected, in the free space right of the unit column.
const QRect noticeRect(760, 8, 150, 103);
constexpr qreal minimumNoticePoints = 6.0;

// The width a text needs in a font, slanted glyphs included.
int textWidth(const QFontMetrics& metrics, const QString& text)
{
    return qMax(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
}

// A caption at its design place, made wider or taller only where its font
// needs it. It takes the presses on it, so they do not drag the window.
QLabel* makeCaption(QWidget* parent, const QString& name, const QString& text, const QRect& design,
                    Qt::Alignment alignment, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_NoMousePropagation);
    label->setGeometry(design);
    fitLabelToText(label);
    return label;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

} // namespace

StatusFrm::StatusFrm(const model::StatusModel& status, model::Clock& clock, lang::Edition edition,
                     QWidget* parent)
    : QWidget(parent), m_model(status), m_clock(clock), m_edition(edition)
{
    setObjectName(QStringLiteral("statusfrm"));
    setAccessibleName(lang::text(lang::TXT_ACC_STATUS, m_edition));
    resize(panelWidth, panelHeight);

    buildRows();
    buildClock();
    buildNotice();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    // Whole-second timers of the window thread fire together (the port
    // watcher's too): one wake-up a second while the line is silent.
    m_timer->setTimerType(Qt::VeryCoarseTimer);
    connect(m_timer, &QTimer::timeout, this, &StatusFrm::clockTick);
    m_timer->start();
}

void StatusFrm::buildRows()
{
    const captionlayout::StatusCaptions layout = captionlayout::statusCaptions(m_edition);
    const QFont font = captionFont(m_edition);
    auto text = [this](lang::TextId id) { return lang::text(id, m_edition); };

    const std::array<QLabel*, 3> headings{
        makeCaption(this, QStringLiteral("Label12"), text(lang::TXT_STATUS_MAXIMUM),
                    layout.maximum.pixels(), Qt::AlignLeft, font),
        makeCaption(this, QStringLiteral("Label13"), text(lang::TXT_STATUS_MINIMUM),
                    layout.minimum.pixels(), Qt::AlignLeft, font),
        makeCaption(this, QStringLiteral("Label14"), text(lang::TXT_STATUS_UNIT),
                    layout.unit.pixels(), Qt::AlignLeft, font)};
    const std::array<int, 3> columnWidths{extremeFieldWidth, extremeFieldWidth, unitFieldWidth};

    const QFontMetrics metrics(font);
    auto* fieldStyle = new FieldStyle(this);
    for (Channel channel : model::allChannels) {
        const auto row = std::size_t(channel);
        const int rowTop = placement::pixels(captionlayout::statusRowTops[row]);
        const QColor colour = palette::statusColour(int(row));

        auto* check = new QCheckBox(this);
        check->setObjectName(QStringLiteral("Check%1").arg(int(row) + 1));
        check->setAccessibleName(text(rowNames[row]));
        check->setAccessibleDescription(text(lang::TXT_ACC_PLOTTED));
        check->setChecked(true);
        check->setAttribute(Qt::WA_NoMousePropagation);
        check->setGeometry(
            QRect(QPoint(placement::pixels(layout.checkLeft), rowTop), check->sizeHint()));
        connect(check, &QCheckBox::clicked, this,
                [this, channel](bool ticked) { emit channelToggled(channel, ticked); });

        const placement::TwipRect caption{layout.captionLeft, captionlayout::statusRowTops[row],
                                          layout.captionWidths[row], layout.captionHeight};
        QLabel* label = makeCaption(this, QStringLiteral("Label%1").arg(int(row) + 8),
                                    text(rowCaptions[row]), caption.pixels(), Qt::AlignLeft, font);
        setTextColour(label, colour);
        // The caption names the box and is a larger target for it.
        label->setBuddy(check);
        label->installEventFilter(this);
        m_captionChecks[row] = {label, check};

        for (int column = 0; column < 3; ++column) {
            const QLabel* heading = headings[std::size_t(column)];
            const int centre = heading->x() + textWidth(metrics, heading->text()) / 2;
            const int width = columnWidths[std::size_t(column)];
            const int n = model::StatusModel::fieldNumber(StatusColumn(column), channel);
            auto* field = new QLineEdit(m_model.field(n), this);
            field->setObjectName(QStringLiteral("Text%1").arg(n));
            field->setStyle(fieldStyle);
            field->setAlignment(Qt::AlignCenter);
            field->setReadOnly(true);
            field->setAccessibleName(
                lang::text(lang::TXT_ACC_FIELD, m_edition)
                    .arg(text(rowNames[row]), text(columnNames[std::size_t(column)])));
            field->setGeometry(centre - width / 2, rowTop - fieldRaise, width, fieldHeight);
            if (channel != model::area)
                setTextColour(field, colour);
            m_fields[std::size_t(n - 1)] = field;
        }
    }
}

void StatusFrm::buildClock()
{
    const captionlayout::StatusCaptions layout = captionlayout::statusCaptions(m_edition);
    const QFont font = layout.clockInCaptionFont ? captionFont(m_edition) : this->font();
    m_date = makeCaption(this, QStringLiteral("Label6"), QString(), layout.date.pixels(),
                         Qt::AlignLeft, font);
    m_time = makeCaption(this, QStringLiteral("Label5"), QString(), layout.time.pixels(),
                         layout.timeAlignment, font);
}

void StatusFrm::buildNotice()
{
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("LabelStoreFull"));
    m_notice->setGeometry(noticeRect);
    m_notice->setWordWrap(true);
    // Notices carry folder names: never markup.
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setAttribute(Qt::WA_NoMousePropagation);
    m_notice->setStyleSheet(QStringLiteral(
        "QLabel { color: rgb(110, 58, 0); background: rgb(255, 246, 214);"
        " border: 1px solid rgb(214, 160, 60); border-radius: 4px; padding: 2px; }"));
    m_notice->hide();
}

void StatusFrm::showExtremes()
{
    for (int n = 1; n <= model::StatusModel::fieldCount; ++n) {
        // setText with a line edit's own text still repaints it when its
        // cursor is not at the end or text is selected; a field the user
        // typed into gets the extreme back.
        QLineEdit* field = m_fields[std::size_t(n - 1)];
        const QString& text = m_model.field(n);
        if (field->text() != text)
            field->setText(text);
    }
}

void StatusFrm::showStoreFull(int samples)
{
    addNotice(lang::text(lang::TXT_STORE_FULL, m_edition).arg(samples));
}

void StatusFrm::showUnprotected(const QString& reason)
{
    // With no recovery file left, a disk that is behind with it no longer matters.
    m_notices.removeOne(lang::text(lang::TXT_RECOVERY_BEHIND, m_edition));
    addNotice(lang::text(lang::TXT_RECOVERY_UNPROTECTED, m_edition).arg(reason));
}

void StatusFrm::showDiskBehind()
{
    addNotice(lang::text(lang::TXT_RECOVERY_BEHIND, m_edition));
}

void StatusFrm::showUnprovenFrames(int count)
{
    if (count <= 0)
        return;
    m_unproven = lang::countedText(lang::TXT_UNPROVEN_FRAMES, lang::TXT_UNPROVEN_FRAMES_ONE, count,
                                   m_edition)
                     .arg(count);
    m_notice->setToolTip(lang::text(lang::TXT_UNPROVEN_FRAMES_TIP, m_edition));
    showNotices();
}

void StatusFrm::addNotice(const QString& text)
{
    if (m_notices.contains(text))
        return;
    m_notices << text;
    showNotices();
}

void StatusFrm::showNotices()
{
    QStringList lines = m_notices;
    if (!m_unproven.isEmpty())
        lines << m_unproven;
    m_notice->setText(lines.join(QLatin1Char('\n')));
    // Two notices share the place of one: the text shrinks until it fits.
    QFont font = this->font();
    m_notice->setFont(font);
    while (m_notice->heightForWidth(m_notice->width()) > m_notice->height() &&
           font.pointSizeF() > minimumNoticePoints) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        m_notice->setFont(font);
    }
    m_notice->show();
}

void StatusFrm::stopClock()
{
    m_timer->stop();
    m_date->hide();
    m_time->hide();
}

void StatusFrm::clockTick()
{
    m_date->setText(m_clock.dateText());
    m_time->setText(m_clock.timeText());
}

bool StatusFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        for (const auto& [caption, check] : m_captionChecks) {
            if (watched == caption && release->button() == Qt::LeftButton &&
                caption->rect().contains(release->position().toPoint())) {
                check->click();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StatusFrm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient band(0, 0, 0, height());
    band.setColorAt(0.0, bandTop);
    band.setColorAt(0.2, bandRows);
    band.setColorAt(1.0, bandBottom);
    painter.fillRect(rect(), band);
    painter.setPen(bandEdge);
    painter.drawLine(0, 0, width() - 1, 0);
}

void StatusFrm::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    beginWindowDrag(this);
}

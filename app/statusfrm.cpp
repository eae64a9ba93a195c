#include "statusfrm.h"

#include "captionstyle.h"
#include "clock.h"
#include "fieldstyle.h"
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

// A rectangle in twips (15 twips are one pixel on screen).
struct TwipRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    QRect pixels() const { return QRect(left / 15, top / 15, width / 15, height / 15); }
};

// Where one edition puts its captions. Row captions and check boxes share the
// row tops; the Turkish clock labels use the panel's own font.
struct CaptionLayout
{
    int checkLeft;
    int captionLeft;
    std::array<int, model::channelCount> captionWidths;
    int captionHeight;
    TwipRect maximum;
    TwipRect minimum;
    TwipRect unit;
    TwipRect date;
    TwipRect time;
    Qt::Alignment timeAlignment;
    bool clockInCaptionFont;
};

constexpr std::array<int, model::channelCount> rowTops{360, 720, 1080, 1440}; // twips

CaptionLayout captionLayout(lang::Edition edition)
{
    switch (edition) {
    case lang::Edition::German:
        return {3000,
                3360,
                {1590, 1140, 1440, 2160},
                255,
                {6120, 0, 840, 225},
                {8280, 0, 840, 225},
                {10440, 0, 660, 255},
                {720, 720, 1680, 225},
                {360, 1080, 1920, 225},
                Qt::AlignHCenter,
                true};
    case lang::Edition::Turkish:
        return {3720,
                4200,
                {855, 975, 855, 855},
                255,
                {6000, 0, 1110, 255},
                {8160, 0, 915, 255},
                {10440, 0, 510, 255},
                {960, 1200, 1815, 255},
                {960, 1440, 1815, 255},
                Qt::AlignLeft,
                false};
    case lang::Edition::English:
        break;
    }
    return {3600,
            3960,
            {960, 1320, 480, 480},
            225,
            {6120, 0, 840, 225},
            {8280, 0, 840, 225},
            {10440, 0, 480, 225},
            {720, 720, 1680, 225},
            {360, 1080, 1920, 225},
            Qt::AlignHCenter,
            true};
}

// The channel colours of the graph, in channel order, for the row captions and
// the fields; the area row's fields keep the default text colour.
const std::array<QColor, model::channelCount> channelColours{QColor(255, 0, 0), QColor(0, 192, 0),
                                                             QColor(0, 0, 255), QColor(0, 0, 0)};

constexpr std::array<lang::TextId, model::channelCount> rowCaptions{
    lang::TXT_STATUS_VELOCITY, lang::TXT_STATUS_TEMPERATURE, lang::TXT_STATUS_FLOW,
    lang::TXT_STATUS_AREA};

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
    resize(panelWidth, panelHeight);

    buildRows();
    buildClock();
    buildNotice();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &StatusFrm::clockTick);
    m_timer->start();
}

void StatusFrm::buildRows()
{
    const CaptionLayout layout = captionLayout(m_edition);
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
        const int rowTop = rowTops[row] / 15;
        const QColor colour = channelColours[row];

        auto* check = new QCheckBox(this);
        check->setObjectName(QStringLiteral("Check%1").arg(int(row) + 1));
        check->setChecked(true);
        check->setAttribute(Qt::WA_NoMousePropagation);
        check->setGeometry(QRect(QPoint(layout.checkLeft / 15, rowTop), check->sizeHint()));
        connect(check, &QCheckBox::clicked, this,
                [this, channel](bool ticked) { emit channelToggled(channel, ticked); });

        const TwipRect caption{layout.captionLeft, rowTops[row], layout.captionWidths[row],
                               layout.captionHeight};
        QLabel* label = makeCaption(this, QStringLiteral("Label%1").arg(int(row) + 8),
                                    text(rowCaptions[row]), caption.pixels(), Qt::AlignLeft, font);
        setTextColour(label, colour);

        for (int column = 0; column < 3; ++column) {
            const QLabel* heading = headings[std::size_t(column)];
            const int centre = heading->x() + textWidth(metrics, heading->text()) / 2;
            const int width = columnWidths[std::size_t(column)];
            const int n = model::StatusModel::fieldNumber(StatusColumn(column), channel);
            auto* field = new QLineEdit(m_model.field(n), this);
            field->setObjectName(QStringLiteral("Text%1").arg(n));
            field->setStyle(fieldStyle);
            field->setAlignment(Qt::AlignCenter);
            field->setGeometry(centre - width / 2, rowTop - fieldRaise, width, fieldHeight);
            if (channel != model::area)
                setTextColour(field, colour);
            m_fields[std::size_t(n - 1)] = field;
        }
    }
}

void StatusFrm::buildClock()
{
    const CaptionLayout layout = captionLayout(m_edition);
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
    addNotice(lang::text(lang::TXT_RECOVERY_UNPROTECTED, m_edition).arg(reason));
}

void StatusFrm::addNotice(const QString& text)
{
    if (m_notices.contains(text))
        return;
    m_notices << text;
    m_notice->setText(m_notices.join(QLatin1Char('\n')));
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

void StatusFrm::clockTick()
{
    m_date->setText(m_clock.dateText());
    m_time->setText(m_clock.timeText());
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

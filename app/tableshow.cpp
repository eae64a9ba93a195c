/*
 * Builds the meter panel: a meter picture rendered from SVG, an LCD child (Picture1) holding the
 * twelve labels of labelPlaces, and the six key pictures of keyPlaces. The constructor makes the
 * LCD, then the labels inside it, then the keys, and then calls refresh once so that the model
 * shows from the start. refresh copies each label's caption and visibility from the display model,
 * then tells the LCD that its reading changed. A key click reaches pressKey, which passes the key
 * code to keyOutput.
 */
#include "tableshow.h"

#include "keypicture.h"
#include "meterlcd.h"
#include "readingtext.h"
#include "texts.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

namespace {

using model::DisplayLabel;

// Geometry is in pixels (15 twips each). The LCD area lies over the display
// window of the meter drawing; each key picture over the drawn key of the
// same name (app/resources/meter.svg keeps the same places).
const QRect picture1Rect(40, 36, 120, 144);
// Set on the LCD as its Window and WindowText palette colours.
const QColor lcdColour(0xE0, 0xE0, 0xE0);
const QColor segmentColour(0x14, 0x16, 0x18);

// Number is the large italic face of the two reading labels; Small is the bold face of the ten
// other captions.
enum class Face { Number, Small };

// createLabels stores each label at its DisplayLabel index, so every DisplayLabel must appear
// once: refresh uses all displayLabelCount entries.
struct LabelPlace
{
    DisplayLabel label;
    QRect rect; // relative to Picture1
    Qt::Alignment alignment;
    Face face;
};

// Left and top from the design's twips relative to Picture1, divided by 15.
const LabelPlace labelPlaces[model::displayLabelCount] = {
    {DisplayLabel::FIRSTLABEL, {0, 16, 120, 37}, Qt::AlignHCenter, Face::Number},
    {DisplayLabel::SECONDLABEL, {0, 88, 102, 37}, Qt::AlignRight, Face::Number},
    {DisplayLabel::Label_VEL, {2, 3, 30, 12}, Qt::AlignLeft, Face::Small},
    {DisplayLabel::Label_HOLD, {40, 3, 36, 12}, Qt::AlignLeft, Face::Small},
    {DisplayLabel::Label_VEL_UNIT, {48, 48, 44, 12}, Qt::AlignLeft, Face::Small},
    {DisplayLabel::Label_X, {96, 48, 24, 12}, Qt::AlignRight, Face::Small},
    {DisplayLabel::Label_FUN, {2, 72, 40, 12}, Qt::AlignLeft, Face::Small},
    {DisplayLabel::Label_TEMP_UNIT, {106, 88, 14, 12}, Qt::AlignRight, Face::Small},
    {DisplayLabel::Label_FLOW_UNIT, {95, 113, 25, 12}, Qt::AlignRight, Face::Small},
    {DisplayLabel::Label_MAXMIN, {8, 128, 30, 12}, Qt::AlignLeft, Face::Small},
    {DisplayLabel::Label_MEAN, {40, 128, 40, 12}, Qt::AlignLeft, Face::Small},
    {DisplayLabel::Label_XX, {97, 128, 23, 12}, Qt::AlignRight, Face::Small},
};

// One key picture: its object name, the code sent on a click, its place on the panel, whether it
// is round, and its accessible name.
struct KeyPlace
{
    const char* name;
    std::uint8_t code;
    QRect rect;
    bool round;
    lang::TextId accessibleName;
};

// In reading order: Tab visits the keys in this order.
const KeyPlace keyPlaces[] = {
    {"Image3", meterlink::key::setup, {40, 203, 36, 30}, false, lang::TXT_ACC_KEY_SETUP},
    {"Image5", meterlink::key::unitUp, {83, 206, 36, 30}, false, lang::TXT_ACC_KEY_UNIT_UP},
    {"Image6", meterlink::key::unitDown, {83, 245, 36, 30}, false, lang::TXT_ACC_KEY_UNIT_DOWN},
    {"Image1", meterlink::key::holdZero, {114, 338, 48, 30}, false, lang::TXT_ACC_KEY_HOLD_ZERO},
    {"Image2", meterlink::key::flowTemp, {84, 376, 78, 30}, false, lang::TXT_ACC_KEY_FLOW_TEMP},
    {"Image7", meterlink::key::power, {127, 415, 36, 36}, true, lang::TXT_ACC_KEY_POWER},
};

// The family list gives a matching sans face where Arial is not installed.
QFont labelFont(Face face)
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    if (face == Face::Number) {
        font.setPointSize(24);
        font.setItalic(true);
    } else {
        font.setPointSize(7);
        font.setBold(true);
    }
    return font;
}

} // namespace

TableShow::TableShow(const model::DisplayModel& display, KeyOutput keyOutput, QWidget* parent)
    : QWidget(parent), m_display(display), m_keyOutput(std::move(keyOutput))
{
    setObjectName(QStringLiteral("tableshow"));
    setFixedSize(panelWidth, panelHeight);
    setAccessibleName(lang::text(lang::TXT_ACC_METER));

    // The LCD gets its text through this function. The area text stays empty until setAreaSource
    // gives a source.
    auto* lcd = new MeterLcd(
        [this] {
            return meterReadingText(m_display, lang::builtEdition(), m_area ? m_area() : QString());
        },
        this);
    // Kept so that refresh can tell the LCD that its reading changed.
    m_lcd = lcd;
    lcd->setObjectName(QStringLiteral("Picture1"));
    lcd->setGeometry(picture1Rect);
    // Without auto-fill the LCD would not paint its Window colour over the meter picture beneath
    // it.
    lcd->setAutoFillBackground(true);
    QPalette palette = lcd->palette();
    palette.setColor(QPalette::Window, lcdColour);
    palette.setColor(QPalette::WindowText, segmentColour);
    lcd->setPalette(palette);

    // The labels are the LCD's children, so their rects are relative to Picture1; the keys are the
    // panel's children and placed on the panel.
    createLabels(lcd);
    createKeys();
    refresh();
}

void TableShow::createLabels(QWidget* lcd)
{
    for (const LabelPlace& place : labelPlaces) {
        auto* label = new QLabel(lcd);
        label->setObjectName(QString::fromLatin1(model::displayLabelName(place.label)));
        label->setGeometry(place.rect);
        label->setAlignment(place.alignment | Qt::AlignTop);
        label->setFont(labelFont(place.face));
        // The area is read as one text; a label with a name of its own sends
        // no name change of its own with each new caption.
        label->setAccessibleName(lang::text(lang::TXT_ACC_METER));
        m_labels[std::size_t(place.label)] = label;
    }
}

void TableShow::createKeys()
{
    for (const KeyPlace& place : keyPlaces) {
        // Qt parenting owns the key; no pointer is kept, only the connection to pressKey.
        auto* key = new KeyPicture(place.code, place.round, lang::text(place.accessibleName), this);
        key->setObjectName(QString::fromLatin1(place.name));
        key->setGeometry(place.rect);
        connect(key, &KeyPicture::keyClicked, this, &TableShow::pressKey);
    }
}

void TableShow::refresh()
{
    for (int i = 0; i < model::displayLabelCount; ++i) {
        // DisplayLabel(i) and size_t(place.label) give the same index, so each model label reaches
        // the QLabel made for it.
        const model::LabelState& state = m_display.label(DisplayLabel(i));
        QLabel* label = m_labels[std::size_t(i)];
        label->setText(state.caption);
        label->setVisible(state.visible);
    }
    m_lcd->readingChanged();
}

void TableShow::pressKey(std::uint8_t keyCode)
{
    // With an empty keyOutput a click does nothing.
    if (m_keyOutput)
        m_keyOutput(keyCode);
}

void TableShow::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    // The SVG is rendered once and cached, and again only when the device pixel ratio changes, as
    // on a move to another screen.
    if (m_meterPicture.isNull() || m_meterPicture.devicePixelRatio() != ratio) {
        QSvgRenderer renderer(QStringLiteral(":/meter/meter.svg"));
        // At ratio 2 the pixmap is 388 x 958 device pixels. The renderer still draws into the 194
        // x 479 logical rect, since the pixmap carries the ratio.
        m_meterPicture = QPixmap(size() * ratio);
        m_meterPicture.setDevicePixelRatio(ratio);
        // Areas the SVG leaves empty stay transparent rather than showing uninitialised pixels.
        m_meterPicture.fill(Qt::transparent);
        QPainter picturePainter(&m_meterPicture);
        renderer.render(&picturePainter, QRectF(0, 0, panelWidth, panelHeight));
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_meterPicture);
}

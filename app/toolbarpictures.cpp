/*
 * Draws every toolbar picture for one edition up front: a gradient band with the edition's title
 * in outlined red letters, each file button's word in normal and hover colours, and the minimise
 * and close glyphs on a bevelled field. Words are placed by fitWord, which tries the largest bold
 * face first. commonWordPixels runs fitWord over every file button so that all pictures of one
 * size use the smallest face any word needed. The constructor files the pictures under the numbers
 * fileButtons gives.
 */
#include "toolbarpictures.h"

#include "filebutton.h"
#include "texts.h"

#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>

namespace {

const QColor hoverWord(240, 21, 52);
const QColor hoverField(70, 158, 200);
const QColor normalWord(12, 10, 10);
const QColor normalField(156, 234, 245);
const QColor bandTop(52, 108, 196);
const QColor bandBottom(226, 240, 253);
const QColor titleRed(228, 0, 18);
const QColor smallField(104, 124, 152); // blue-grey of minimise and close

constexpr int smallestWordPixels = 6;

// Left edge of the title and the widest it may grow: it ends well before the
// first labelled button, OPEN (456 px in the edition that places it furthest
// left).
constexpr int titleLeft = 22;
constexpr int titleMaxWidth = 420;

QFont wordFont(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(pixels);
    return font;
}

// Fails when the lines, stacked at the font's full line height, are taller than the room, or when
// any one line is wider than it.
bool linesFit(const QStringList& lines, const QFont& font, QSize room)
{
    const QFontMetrics metrics(font);
    if (metrics.height() * lines.size() > room.height())
        return false;
    for (const QString& line : lines) {
        if (metrics.horizontalAdvance(line) > room.width())
            return false;
    }
    return true;
}

// The face size shared by the file buttons' words of an edition in a field size.
int commonWordPixels(lang::Edition edition, QSize field)
{
    // Takes the minimum over every file button's own best fit, so the hardest word decides. For
    // example, fits of 15, 12 and 13 pixels give 12.
    int pixels = ToolbarPictures::largestWordPixels;
    for (const FileButton& file : fileButtons)
        pixels = std::min(
            pixels,
            ToolbarPictures::fitWord(lang::text(file.word, edition), field).font.pixelSize());
    return pixels;
}

QPixmap wordPicture(const QString& word, QSize size, int largestPixels, bool hover)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(hover ? hoverField : normalField);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Fitting again from the shared face downward chooses this word's line breaks for that face
    // rather than for its own largest face.
    const ToolbarPictures::WordLayout layout = ToolbarPictures::fitWord(word, size, largestPixels);
    painter.setFont(layout.font);
    painter.setPen(hover ? hoverWord : normalWord);
    const QFontMetrics metrics(layout.font);
    const int lineHeight = metrics.height();
    // Centres the block of lines vertically. With a 40 px field and two lines of 17 px, top = (40
    // - 34 + 1) / 2 = 3.
    int top = (size.height() - lineHeight * int(layout.lines.size()) + 1) / 2;
    for (const QString& line : layout.lines) {
        painter.drawText(QRect(0, top, size.width(), lineHeight), Qt::AlignCenter, line);
        top += lineHeight;
    }
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap backgroundPicture(const QString& title)
{
    const QSize size = ToolbarPictures::backgroundSize;
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0.0, bandTop);
    band.setColorAt(1.0, bandBottom);
    painter.fillRect(image.rect(), band);
    // A light line under the top edge gives the band a raised look.
    painter.setPen(QColor(255, 255, 255, 90));
    painter.drawLine(0, 1, size.width(), 1);

    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setItalic(true);
    // Shrinks the italic title one pixel at a time from 36 px until it is no wider than
    // titleMaxWidth, stopping at 12 px even if it is still too wide.
    int pixels = 36;
    font.setPixelSize(pixels);
    while (pixels > 12 && QFontMetrics(font).horizontalAdvance(title) > titleMaxWidth)
        font.setPixelSize(--pixels);

    const QFontMetrics metrics(font);
    // Baseline so that the capitals sit centred on the visible 71 rows.
    const double baseline = (71 + metrics.capHeight()) / 2.0;
    QPainterPath path;
    path.addText(QPointF(titleLeft, baseline), font, title);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 20, 60, 90));
    // The same path is painted three times: a translucent shadow offset 2.5 px, then a 3 px white
    // outline, then the red fill. The fill covers the inner half of the outline, so only an outer
    // white rim shows.
    painter.drawPath(path.translated(2.5, 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(titleRed);
    painter.drawPath(path);
    painter.end();
    return QPixmap::fromImage(image);
}

// The blue-grey field of the two small buttons, with a light upper-left and
// a dark lower-right edge.
QImage smallButtonField()
{
    const QSize size = ToolbarPictures::smallSize;
    QImage image(size, QImage::Format_RGB32);
    image.fill(smallField);
    QPainter painter(&image);
    painter.setPen(smallField.lighter(135));
    // The light edges take the corner pixel; the dark edges start at 1 so they leave it alone.
    painter.drawLine(0, 0, size.width() - 1, 0);
    painter.drawLine(0, 0, 0, size.height() - 1);
    painter.setPen(smallField.darker(140));
    painter.drawLine(1, size.height() - 1, size.width() - 1, size.height() - 1);
    painter.drawLine(size.width() - 1, 1, size.width() - 1, size.height() - 1);
    return image;
}

QPixmap minimisePicture()
{
    QImage image = smallButtonField();
    QPainter painter(&image);
    painter.fillRect(QRect(7, 20, 13, 3), Qt::white);
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap closePicture()
{
    QImage image = smallButtonField();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(7.5, 9.0), QPointF(19.5, 21.0));
    painter.drawLine(QPointF(19.5, 9.0), QPointF(7.5, 21.0));
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

ToolbarPictures::ToolbarPictures(lang::Edition edition)
    : m_edition(edition),
      m_background(backgroundPicture(lang::text(lang::TXT_TOOLBAR_TITLE, edition))),
      m_minimise(::minimisePicture()), m_close(::closePicture())
{
    // Both shared faces are found before the loop, because each picture needs the face of every
    // word of its size.
    const int listPixels = commonWordPixels(edition, listSize);
    const int startPixels = commonWordPixels(edition, wideStartSize);
    for (const FileButton& file : fileButtons) {
        const QString word = lang::text(file.word, edition);
        m_list[file.hover] = wordPicture(word, listSize, listPixels, true);
        m_list[file.normal] = wordPicture(word, listSize, listPixels, false);
        // Only wide-start editions fill m_start; otherwise its entries stay null and startPicture
        // returns the list picture.
        if (hasWideStart(edition))
            m_start[file.normal] = wordPicture(word, wideStartSize, startPixels, false);
    }
}

const QPixmap& ToolbarPictures::startPicture(int normal) const
{
    return hasWideStart(m_edition) ? m_start[normal] : m_list[normal];
}

bool ToolbarPictures::hasWideStart(lang::Edition edition)
{
    return edition != lang::Edition::English;
}

ToolbarPictures::WordLayout ToolbarPictures::fitWord(const QString& word, QSize field,
                                                     int largestPixels)
{
    // With a 70 x 40 field and a margin of 2 on each side, the room is 66 x 36.
    const QSize room = field - QSize(2 * wordMargin, 2 * wordMargin);
    const QStringList oneLine{word};
    // Two-line candidates, most even break first.
    QList<QStringList> twoLines;
    // Gives one candidate per blank, split around it with the blank dropped.
    for (qsizetype at = word.indexOf(QLatin1Char(' ')); at > 0;
         at = word.indexOf(QLatin1Char(' '), at + 1))
        twoLines.append(QStringList{word.left(at), word.mid(at + 1)});
    // Sorts by the length difference of the halves. "GO TO FILE" gives "GO TO"/"FILE" (difference
    // 1) before "GO"/"TO FILE" (difference 5).
    std::sort(twoLines.begin(), twoLines.end(), [](const QStringList& a, const QStringList& b) {
        return std::abs(a[0].size() - a[1].size()) < std::abs(b[0].size() - b[1].size());
    });

    // At each size one line is tried before any break, so a word goes onto two lines only when one
    // line does not fit at that size.
    for (int pixels = largestPixels; pixels >= smallestWordPixels; --pixels) {
        const QFont font = wordFont(pixels);
        if (linesFit(oneLine, font, room))
            return {font, oneLine};
        for (const QStringList& lines : twoLines) {
            if (linesFit(lines, font, room))
                return {font, lines};
        }
    }
    // If nothing fits even at smallestWordPixels, the word is set on one line at that size and may
    // spill past the room.
    return {wordFont(smallestWordPixels), oneLine};
}

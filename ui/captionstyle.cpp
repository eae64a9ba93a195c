/*
 * Sizes caption labels to their text and chooses the caption font for each edition. fitLabelToText
 * only ever enlarges a label's geometry and never shrinks it.
 */
#include "captionstyle.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

void fitLabelToText(QLabel* label, Growth vertical)
{
    // The layout size, and the ink of slanted or overhanging glyphs beyond it.
    const QFontMetrics metrics(label->font());
    const QString text = label->text();
    // The label's frame and margins on both sides, added to text widths measured without them.
    const int margins = label->width() - label->contentsRect().width();
    // The widest of three: the size hint, the text's advance, and the right edge of its ink plus
    // one, which a slanted last glyph can push past the advance.
    const QSize needed(
        std::max({label->sizeHint().width(), metrics.horizontalAdvance(text) + margins,
                  metrics.boundingRect(text).right() + 1 + margins}),
        qMax(label->sizeHint().height(), metrics.height()));
    QRect area = label->geometry();
    // A centred label 11 px too narrow grows 5 px to the left and 6 px to the right.
    const int wider = needed.width() - area.width();
    if (wider > 0) {
        const Qt::Alignment alignment = label->alignment();
        if (alignment & Qt::AlignRight)
            area.setLeft(area.left() - wider);
        else if (alignment & Qt::AlignHCenter)
            area.adjust(-wider / 2, 0, wider - wider / 2, 0);
        else
            area.setRight(area.right() + wider);
    }
    const int higher = needed.height() - area.height();
    if (higher > 0 && vertical == Growth::UpAndDown)
        area.adjust(0, -higher / 2, 0, higher - higher / 2);
    else if (higher > 0)
        area.setBottom(area.bottom() + higher);
    label->setGeometry(area);
}

QFont captionFont(lang::Edition edition)
{
    QFont font;
    if (edition == lang::Edition::English) {
        // The families are tried in order, so a later one is used only where those before it are
        // missing.
        font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("\u5B8B\u4F53"),
                          QStringLiteral("Liberation Serif")});
    } else {
        font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
        font.setItalic(true);
    }
    // A fractional point size; it applies to every family in the list.
    font.setPointSizeF(11.25);
    return font;
}

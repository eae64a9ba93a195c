#pragma once

#include "edition.h"
#include "filebutton.h"

#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QStringList>

#include <array>

// The toolbar's pictures for one edition, drawn once when constructed: the
// background band with the edition's title, the image list of the file
// buttons (fileButtons), their start pictures, and the minimise and close
// pictures. Needs a QGuiApplication (fonts and pixmaps).
class ToolbarPictures
{
public:
    // Sizes in pixels.
    static constexpr QSize backgroundSize{966, 77};
    static constexpr QSize listSize{70, 40};
    static constexpr QSize wideStartSize{78, 40}; // German and Turkish start pictures
    // Minimise and close: the interior of their 29 x 32 px buttons.
    static constexpr QSize smallSize{27, 30};

    explicit ToolbarPictures(lang::Edition edition);

    lang::Edition edition() const { return m_edition; }

    const QPixmap& background() const { return m_background; }
    // A picture of the image list by its number (fileButtons' normal and
    // hover); the numbers no row uses are null pictures.
    const QPixmap& listPicture(int number) const { return m_list[number]; }
    // The picture a labelled button starts with, given its normal number: in
    // the German and Turkish editions a 78 x 40 picture in the normal style,
    // in the English edition the list picture itself.
    const QPixmap& startPicture(int normal) const;
    const QPixmap& minimisePicture() const { return m_minimise; }
    const QPixmap& closePicture() const { return m_close; }

    // Whether the edition's labelled buttons start with the wider picture.
    static bool hasWideStart(lang::Edition edition);

    // How a button's word is set in a field: the largest bold face, at most
    // largestPixels high, in which the word fits on one line or on two lines
    // broken at a blank, inside the field less a margin of wordMargin on every
    // side. The pictures set the words of all file buttons of an edition and
    // field size in the face of the longest.
    struct WordLayout
    {
        QFont font;
        QStringList lines;
    };
    static constexpr int wordMargin = 2;
    static constexpr int largestWordPixels = 15;
    static WordLayout fitWord(const QString& word, QSize field,
                              int largestPixels = largestWordPixels);

private:
    lang::Edition m_edition;
    QPixmap m_background;
    std::array<QPixmap, imageListLength()> m_list;  // by number; unused numbers stay null
    std::array<QPixmap, imageListLength()> m_start; // by normal number, wide start pictures only
    QPixmap m_minimise;
    QPixmap m_close;
};

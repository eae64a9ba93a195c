#pragma once

#include "toolbarpictures.h"

#include <QAbstractButton>
#include <QPixmap>

// The hover rule of a labelled button. x, y: the pointer in the button's
// interior, in pixels from its top-left corner (negative to the left of or
// above it); w, h: the interior's width and height. All four bounds are
// inclusive: x == w or y == h still counts as over the button.
bool pointerOverInterior(int x, int y, int w, int h);

// A picture with a one-pixel border, as large as its picture plus the border,
// showing the finger pointer and a tooltip. It reports a click (left button
// pressed and released over it; Space or Return while it has the focus) and
// takes every mouse press, so a press on it never reaches the panel beneath.
// It takes the focus by Tab only, so a mouse click leaves the look it had,
// and shows the focus with a ring inside its border.
//
// A labelled button starts with its start picture and then shows a picture of
// the image list: on every mouse move the hover picture while the pointer is
// over the interior by pointerOverInterior, the normal picture otherwise, and
// the normal picture whenever the pointer leaves the button. Entering alone
// changes nothing: the move that comes with it does.
class PictureButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int border = 1; // px on each side

    // A button with one fixed picture and no hover. accessibleName says what
    // it does, for assistive technology.
    PictureButton(const QPixmap& picture, const QString& toolTip, const QString& accessibleName,
                  QWidget* parent = nullptr);
    // A labelled button; pictures must outlive it.
    PictureButton(const ToolbarPictures& pictures, int normal, int hover, const QString& toolTip,
                  const QString& accessibleName, QWidget* parent = nullptr);

    // The list number of the picture shown: the normal number while the start
    // picture is shown, 0 on a button with a fixed picture.
    int pictureNumber() const { return m_number; }
    // Shows a picture of the image list and takes its size plus the border.
    void setPicture(int number);
    // The size of the picture shown.
    QSize interiorSize() const { return m_picture.size(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUp(const QString& toolTip, const QString& accessibleName);
    void showPicture(const QPixmap& picture);
    // Runs the hover rule for a pointer at pos in widget coordinates.
    void pointerAt(QPoint pos);

    const ToolbarPictures* m_pictures = nullptr;
    int m_normal = 0;
    int m_hover = 0;
    int m_number = 0;
    QPixmap m_picture;
};

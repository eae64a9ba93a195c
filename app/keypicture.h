#pragma once

#include <QCursor>
#include <QWidget>

#include <cstdint>

// The pointing hand shown over everything that can be clicked; its hot spot
// is the tip of the index finger.
QCursor fingerCursor();

// One clickable key picture lying over a key of the meter drawing. It shows
// the finger pointer while the mouse is over it and reports a click (press and
// release of the left button over it) with its key code. It draws nothing but
// a faint shade while held down: the key itself is part of the drawing.
class KeyPicture : public QWidget
{
    Q_OBJECT
public:
    KeyPicture(std::uint8_t keyCode, bool round, QWidget* parent = nullptr);

    std::uint8_t keyCode() const { return m_keyCode; }

signals:
    void clicked(std::uint8_t keyCode);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const std::uint8_t m_keyCode;
    const bool m_round;
    bool m_held = false;
};

#pragma once

#include <QAbstractButton>
#include <QCursor>

#include <cstdint>

// The pointing hand shown over everything that can be clicked; its hot spot
// is the tip of the index finger.
QCursor fingerCursor();

// One clickable key picture lying over a key of the meter drawing. It shows
// the finger pointer while the mouse is over it and reports a click (press and
// release of the left button over it; Space or Return while it has the focus)
// with its key code. It draws nothing but a faint shade while held down and a
// ring while it has the focus: the key itself is part of the drawing. It
// takes the focus by Tab only.
class KeyPicture : public QAbstractButton
{
    Q_OBJECT
public:
    // accessibleName says what the key does, for assistive technology.
    KeyPicture(std::uint8_t keyCode, bool round, const QString& accessibleName,
               QWidget* parent = nullptr);

    std::uint8_t keyCode() const { return m_keyCode; }

signals:
    void keyClicked(std::uint8_t keyCode);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const std::uint8_t m_keyCode;
    const bool m_round;
};

#pragma once

#include <QProxyStyle>

// The application's style, except that a line edit's panel (its frame and
// background) is drawn from a picture made once per size, state, palette and
// device pixel ratio. A field whose text changes with every frame then costs
// its text, not the antialiased outline of its frame, which looks the same.
// Set it on such fields with QWidget::setStyle; it must outlive them, so make
// it a child of their panel.
class FieldStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit FieldStyle(QObject* parent = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

#include "focusorder.h"

#include <QList>

void chainFocus(std::initializer_list<QWidget*> panels)
{
    QList<QWidget*> order;
    for (QWidget* panel : panels) {
        // A panel's controls follow it in the focus chain, in the order it
        // made them.
        for (QWidget* w = panel->nextInFocusChain(); w != panel && panel->isAncestorOf(w);
             w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
                order << w;
        }
    }
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

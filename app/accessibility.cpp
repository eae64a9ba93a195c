/*
 * Gives assistive technology its own view of four widget classes by installing one accessibility
 * factory that picks an interface from the class name Qt passes in. Anything else gets null, so Qt
 * uses its usual interface for it.
 */
#include "accessibility.h"

#include "meterlcd.h"
#include "texts.h"

#include <QAccessibleWidget>

namespace {

// The LCD area: a text without children, whose name is the reading.
class MeterLcdAccessible : public QAccessibleWidget
{
public:
    // The role StaticText makes the LCD area read as plain text, not as a control.
    explicit MeterLcdAccessible(MeterLcd* lcd) : QAccessibleWidget(lcd, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // The name is fetched from the widget on each request, so it is the reading as it is
            // at that moment.
            return static_cast<const MeterLcd*>(object())->reading();
        case QAccessible::Description:
            return lang::text(lang::TXT_ACC_METER);
        default:
            return QAccessibleWidget::text(t);
        }
    }
    // With no children reported here, the labels drawn inside the area are never reached one by
    // one.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

QAccessibleInterface* appFactory(const QString& className, QObject* object)
{
    // Each cast to a widget type is checked, so an object that is not that widget type gets no
    // interface from here.
    if (className == QLatin1String("MainForm") || className == QLatin1String("RecordingViewer"))
        if (auto* widget = qobject_cast<QWidget*>(object))
            return new QAccessibleWidget(widget, QAccessible::Window);
    // The status strip groups its fields under one name.
    if (className == QLatin1String("StatusFrm"))
        if (auto* widget = qobject_cast<QWidget*>(object))
            return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (className == QLatin1String("MeterLcd"))
        if (auto* lcd = qobject_cast<MeterLcd*>(object))
            return new MeterLcdAccessible(lcd);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // A later call returns here, so the factory is installed only once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(appFactory);
}

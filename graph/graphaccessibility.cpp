/*
 * Gives Qt's accessibility layer a chart interface for each graph::PlotArea, with its description
 * taken from the widget; for any other object the factory returns null, so Qt uses its own
 * interfaces.
 */
#include "graphaccessibility.h"

#include "plotarea.h"

#include <QAccessibleWidget>

namespace graph {
namespace {

class PlotAreaAccessible : public QAccessibleWidget
{
public:
    explicit PlotAreaAccessible(PlotArea* area) : QAccessibleWidget(area, QAccessible::Chart) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return static_cast<const PlotArea*>(object())->description();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* graphFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("graph::PlotArea"))
        if (auto* area = qobject_cast<PlotArea*>(object))
            return new PlotAreaAccessible(area);
    return nullptr;
}

} // namespace

void installGraphAccessibility()
{
    static bool installed = false;
    // The flag stops a second call from adding the factory again.
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(graphFactory);
}

} // namespace graph

#include "screenfit.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace screenfit {

double fittingScale(const QSize& window, const QSize& available)
{
    if (window.isEmpty() || available.isEmpty())
        return 1.0;
    return std::min({1.0, double(available.width()) / window.width(),
                     double(available.height()) / window.height()});
}

std::optional<QByteArray> fittingScaleFactor(const QSize& window)
{
    // Qt's offscreen and minimal platforms have a screen of their own
    // invention that nobody looks at.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return std::nullopt;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const double scale = fittingScale(window, screen->availableGeometry().size());
    if (scale >= 1.0)
        return std::nullopt;
    // The factor multiplies what the user set and what the platform gives the
    // screen. Rounded down to thousandths, with one thousandth to spare for
    // Qt's rounding of the window's pixels.
    bool set = false;
    double userFactor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&set);
    if (!set || userFactor <= 0.0)
        userFactor = 1.0;
    double factor = std::floor(userFactor * scale * 1000.0 - 1.0) / 1000.0;
    // Qt paints its widgets only in part once a pixel of the design gets less
    // than one pixel of the screen (the screen's ratio is the platform's times
    // the user's factor): never smaller than that. A screen too small even
    // then shows the window at that size (placed from the edge on the side
    // that does not fit).
    const double screenRatio = screen->devicePixelRatio();
    if (screenRatio > 0.0)
        factor = std::max(factor, std::ceil(userFactor / screenRatio * 1000.0) / 1000.0);
    if (factor <= 0.0 || factor >= userFactor)
        return std::nullopt;
    return QByteArray::number(factor, 'f', 3);
}

} // namespace screenfit

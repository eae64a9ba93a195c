#pragma once

#include <QByteArray>
#include <QSize>

#include <optional>

// The main window has the fixed size of its design. On a screen too small
// for it at the user's scale (a laptop at 125 % or 175 %, any screen at 200 %)
// the whole program is drawn smaller, as one picture: every length shrinks by
// the same factor, so the design keeps its proportions, and Qt draws at the
// screen's own resolution, so texts and lines stay sharp. It is never drawn
// with fewer screen pixels than the design has, which Qt cannot paint whole.
namespace screenfit {

// The factor, at most 1, by which a window of the given size must shrink to
// show whole inside the available area (both in the same units).
double fittingScale(const QSize& window, const QSize& available);

// The global scale factor (the value of QT_SCALE_FACTOR) under which a window
// of `window` device-independent pixels fits the primary screen's available
// area, found with the application that is running now, but not below one
// screen pixel to a pixel of the design; nothing when it fits already, when
// it could fit only below that, or when the platform shows nothing on a
// screen. The application must then be made anew with that factor in the
// environment.
std::optional<QByteArray> fittingScaleFactor(const QSize& window);

} // namespace screenfit

/*
 * Prints one image on the system's default printer, filling a landscape page while keeping its
 * aspect ratio. Each failure returns false and writes a short reason through the optional error
 * pointer. A missing default printer, a non-native output format, a refused job, or a failed end
 * of the job all count as failures.
 */
#include "systemgraphprinter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace graph {

namespace {

// Lets every failing step report and return in one statement; a null error pointer just drops the
// reason.
bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool SystemGraphPrinter::hasPrinter() const
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

bool SystemGraphPrinter::printImage(const QImage& image, QString* error)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return fail(error, QStringLiteral("no default printer"));
    // High resolution gives the painter device pixels of the printer, so the scaled image is not
    // limited to screen resolution.
    QPrinter printer(info, QPrinter::HighResolution);
    // Without a usable print device QPrinter writes a PDF file instead.
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat)
        return fail(error, QStringLiteral("printer %1 is not usable").arg(info.printerName()));
    // The orientation is set before painting begins, so the page that begin opens is landscape.
    printer.setPageOrientation(QPageLayout::Landscape);

    QPainter painter;
    if (!painter.begin(&printer))
        return fail(error, QStringLiteral("printer %1 refused the job").arg(info.printerName()));
    const QRect page = painter.viewport();
    // The image is scaled up or down to fit the page. For a 1000x800 page and a 500x200 image the
    // result is 1000x400, centred with 200 pixels above and below.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    const QRect target(page.x() + (page.width() - size.width()) / 2,
                       page.y() + (page.height() - size.height()) / 2, size.width(), size.height());
    painter.drawImage(target, image);
    // end() finishes the job, and the printer's state is checked too, so a job that ended with an
    // error is still reported as failed.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return fail(error, QStringLiteral("printer %1 failed").arg(info.printerName()));
    return true;
}

} // namespace graph

#pragma once

#include <QImage>
#include <QString>

namespace graph {

// Puts one picture on one landscape page of a printer.
class GraphPrinter
{
public:
    virtual ~GraphPrinter() = default;
    // Whether a printer is set up to print on (the system's default printer).
    // Printing on none fails; a caller asks first to tell the user what to do.
    virtual bool hasPrinter() const { return true; }
    // Prints image as large as the page allows, centred. Returns false, with
    // the reason in error when given, if the page could not be printed.
    virtual bool printImage(const QImage& image, QString* error) = 0;
};

} // namespace graph

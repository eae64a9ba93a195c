#pragma once

#include "graphprinter.h"

namespace graph {

// Prints on the system's default printer. No default printer is a failure:
// the page is never diverted to a file.
class SystemGraphPrinter : public GraphPrinter
{
public:
    bool hasPrinter() const override;
    bool printImage(const QImage& image, QString* error) override;
};

} // namespace graph

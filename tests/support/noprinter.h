#pragma once

#include "graphprinter.h"

// A default printer that is never there.
class NoPrinter : public graph::GraphPrinter
{
public:
    bool hasPrinter() const override { return false; }
    bool printImage(const QImage&, QString*) override { return false; }
};

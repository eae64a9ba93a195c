#pragma once

#include "frmgraphshow.h"
#include "graphfixture.h"
#include "graphplotter.h"

#include <QLabel>
#include <QPalette>

#include <algorithm>

// A store, its settings and a shown graph window, fed sample by sample.
struct GraphRig
{
    explicit GraphRig(lang::Edition edition = lang::builtEdition())
        : store(clock), window(store, settings, printer, sink, edition)
    {
        window.show();
    }
    void feed(int count, const SampleValues& values = constantValues)
    {
        fillStore(store, clock, count, values, [this] { window.graphnewdata(); });
    }
    template <typename T> T* child(const char* name)
    {
        T* widget = window.findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no child %s", name);
        return widget;
    }
    QStringList labelTexts(const char* prefix, int count)
    {
        QStringList texts;
        for (int i = 0; i < count; ++i)
            texts << child<QLabel>(QString("%1%2").arg(prefix).arg(i).toLatin1())->text();
        return texts;
    }
    QStringList valueLabels()
    {
        QStringList texts = labelTexts("Label_Range", 7);
        std::reverse(texts.begin(), texts.end());
        return texts;
    }
    // What a full drawing of view makes in the window's colours, at the
    // ratio and in the format of the window's plot image.
    QImage fullDrawing(const std::optional<graph::GraphView>& view)
    {
        const graph::GraphPlotter plotter(window.palette().color(QPalette::Base),
                                          window.palette().color(QPalette::Text));
        const QImage& shown = window.plotImage();
        QImage image = plotter.blankImage(shown.devicePixelRatio(), shown.format());
        plotter.draw(image, store, settings, view);
        return image;
    }

    FixedClock clock;
    model::SampleStore store;
    graph::GraphSettings settings;
    FakePrinter printer;
    RecordingSink sink;
    graph::FrmGraphShow window;
};

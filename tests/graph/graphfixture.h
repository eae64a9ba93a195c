#pragma once

#include "clock.h"
#include "graphprinter.h"
#include "messagesink.h"
#include "meterframe.h"
#include "recordingsink.h"
#include "samplestore.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// A clock that shows whatever the test sets.
class FixedClock : public model::Clock
{
public:
    // A moment's texts are this clock's current ones.
    QString dateTextAt(qint64) override { return dateText(); }
    QString timeTextAt(qint64) override { return timeText(); }
    QString date = QStringLiteral("12/24/2010");
    QString time = QStringLiteral("10:30:15");
    QString dateText() override { return date; }
    QString timeText() override { return time; }
};

// A printer that keeps the picture it was given and succeeds or fails as told.
class FakePrinter : public graph::GraphPrinter
{
public:
    bool succeed = true;
    QImage printed;
    bool printImage(const QImage& image, QString* error) override
    {
        printed = image;
        if (!succeed && error)
            *error = QStringLiteral("refused");
        return succeed;
    }
};

// Channel values of sample k (1-based): velocity, temperature, flow, area.
using SampleValues = std::function<std::array<float, 4>(int k)>;

// Appends samples until the store holds count, each stamped with the time
// text "t<k>"; calls after(k) once each sample is stored.
inline void fillStore(model::SampleStore& store, FixedClock& clock, int count,
                      const SampleValues& values, const std::function<void()>& after = {})
{
    for (int k = store.count() + 1; k <= count; ++k) {
        const std::array<float, 4> v = values(k);
        meterlink::MeterFrame frame;
        frame.velocityValue = v[0];
        frame.temperatureValue = v[1];
        frame.flowValue = v[2];
        frame.areaValue = v[3];
        clock.time = QStringLiteral("t%1").arg(k);
        store.appendSample(meterlink::readingOf(frame).channels);
        if (after)
            after();
    }
}

inline std::array<float, 4> constantValues(int)
{
    return {1000.0f, 2000.0f, 3000.0f, 4000.0f};
}

// Pixels of the given colour in image, optionally only inside one row or column.
inline int countPixels(const QImage& image, QRgb colour, int row = -1, int column = -1)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        if (row >= 0 && y != row)
            continue;
        for (int x = 0; x < image.width(); ++x) {
            if (column >= 0 && x != column)
                continue;
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++n;
        }
    }
    return n;
}

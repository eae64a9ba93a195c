#pragma once

#include "meterframe.h"
#include "samplestore.h"
#include "testclock.h"

#include <QByteArray>
#include <QList>

// The four channel values of each sample, for comparing what a store holds
// with the frames the simulated meter sent.
using Samples = QList<QList<double>>;

// The samples a store would hold had it been fed the frames directly; frames
// outside the data model are left out as the acquisition drops them.
inline Samples expectedSamples(const QList<QByteArray>& frames)
{
    TestClock clock;
    model::SampleStore reference(clock);
    reference.initialiseStore();
    Samples samples;
    for (const QByteArray& frame : frames) {
        const meterlink::MeterFrame decoded = meterlink::decodeMeterFrame(frame);
        if (!model::fitsDataModel(decoded))
            continue;
        reference.appendSample(decoded);
        const auto v = reference.record(reference.count()).value;
        samples << QList<double>{v[0], v[1], v[2], v[3]};
    }
    return samples;
}

inline Samples storedSamples(const model::SampleStore& store)
{
    Samples samples;
    for (int k = 1; k <= store.count(); ++k) {
        const auto v = store.record(k).value;
        samples << QList<double>{v[0], v[1], v[2], v[3]};
    }
    return samples;
}

// Whether every stored sample is a sent frame, in the order sent.
inline bool isInOrderSubsequence(const Samples& stored, const Samples& sent)
{
    int next = 0;
    for (const QList<double>& sample : stored) {
        while (next < sent.size() && sent[next] != sample)
            ++next;
        if (next == sent.size())
            return false;
        ++next;
    }
    return true;
}

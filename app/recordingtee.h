#pragma once

#include "acquisition.h"

#include <functional>

// Where each appended sample reaches the recovery file: a frame consumer put
// between the acquisition and the panels. It passes every call on to the
// panels; right after the store appended a sample it first calls
// sampleAppended, so that the sample is on its way to the disk before the
// panels draw it.
class RecordingTee : public meterlink::FrameConsumer
{
public:
    RecordingTee(meterlink::FrameConsumer& panels, std::function<void()> sampleAppended);

    void showFrame(const meterlink::MeterFrame& frame) override;
    void showExtremes() override;
    void graphnewdata() override;
    void showOffline() override;

private:
    meterlink::FrameConsumer& m_panels;
    std::function<void()> m_sampleAppended;
};

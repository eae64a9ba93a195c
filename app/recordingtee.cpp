/*
 * Forwards each consumer call to the panels unchanged; only showExtremes first runs the
 * sampleAppended callback, so the sample is handed on before the panels redraw.
 */
#include "recordingtee.h"

RecordingTee::RecordingTee(meterlink::FrameConsumer& panels, std::function<void()> sampleAppended)
    : m_panels(panels), m_sampleAppended(std::move(sampleAppended))
{
}

void RecordingTee::showFrame(const meterlink::MeterFrame& frame)
{
    m_panels.showFrame(frame);
}

void RecordingTee::showExtremes()
{
    m_sampleAppended();
    m_panels.showExtremes();
}

void RecordingTee::graphnewdata()
{
    m_panels.graphnewdata();
}

void RecordingTee::showOffline()
{
    m_panels.showOffline();
}

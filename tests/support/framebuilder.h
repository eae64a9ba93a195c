/*
 * Builds a zero-filled frame of meterlink::frameSize bytes for tests, writing floats low byte
 * first and single bytes at chosen offsets, then hands the bytes to meterlink's own decoder to
 * give a frame or a reading.
 */
#pragma once

#include "meterframe.h"

#include <QByteArray>

#include <cstdint>
#include <cstring>

// Builds the 40 bytes of a frame field by field, for tests.
class FrameBuilder
{
public:
    FrameBuilder() : m_bytes(meterlink::frameSize, '\0') {}

    FrameBuilder& floatAt(int offset, float value)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        // Low byte first: 1.0f, whose bits are 0x3F800000, is written as 00 00 80 3F.
        for (int i = 0; i < 4; ++i)
            m_bytes[offset + i] = char((bits >> (8 * i)) & 0xFF);
        return *this;
    }
    FrameBuilder& byteAt(int offset, std::uint8_t value)
    {
        m_bytes[offset] = char(value);
        return *this;
    }
    FrameBuilder& channels(float velocity, float temperature, float flow, float area)
    {
        return floatAt(10, velocity).floatAt(14, temperature).floatAt(18, flow).floatAt(22, area);
    }
    QByteArray bytes() const { return m_bytes; }
    meterlink::MeterFrame frame() const { return meterlink::decodeMeterFrame(m_bytes); }
    meterlink::MeterReading reading() const { return meterlink::readingOf(frame()); }

private:
    QByteArray m_bytes;
};

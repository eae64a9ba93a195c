/*
 * Holds samples in a slot table allocated whole at construction. Date and time texts live in one
 * shared char16_t pool, and each slot refers to them by offset and length. appendSample and
 * restoreSample both end in addRecord, which numbers the slot, stores its texts (sharing them with
 * the previous record's when equal) and moves the running extremes. Readers get views into the
 * pool.
 */
#include "samplestore.h"

#include "clock.h"

namespace model {
namespace {

// The assumed average number of pool characters per sample, used only to size the reservation.
constexpr std::size_t typicalTextLength = 12;

} // namespace

SampleStore::SampleStore(Clock& clock) : m_clock(clock), m_records(capacity)
{
    // The texts of most samples share the date and half of them a time with
    // their predecessor; room for a distinct date and time per sample
    // would be wasted.
    m_texts.reserve(capacity * typicalTextLength);
}

void SampleStore::initialiseStore()
{
    m_count = 0;
    // Slots are reset in place; the table keeps all capacity entries.
    for (Slot& slot : m_records)
        slot = Slot{};
    m_texts.clear();
    // The last refs are reset so the next record cannot share a text that pointed into the cleared
    // pool; a zero-length ref views nothing.
    m_lastDate = {};
    m_lastTime = {};
}

void SampleStore::appendSample(const meterlink::ChannelValues& channels, qint64 arrivedAtMs)
{
    const std::array<double, channelCount> values{channels.velocity, channels.temperature,
                                                  channels.flow, channels.area};
    if (arrivedAtMs < 0) {
        // The date is read in its own statement so it is always read before the time; the order in
        // which function arguments are evaluated is unspecified.
        const QString date = m_clock.dateText();
        addRecord(values, date, m_clock.timeText());
        return;
    }
    const QString date = m_clock.dateTextAt(arrivedAtMs);
    addRecord(values, date, m_clock.timeTextAt(arrivedAtMs));
}

void SampleStore::restoreSample(const std::array<double, channelCount>& values, QStringView date,
                                QStringView time)
{
    addRecord(values, date, time);
}

void SampleStore::addRecord(const std::array<double, channelCount>& values, QStringView date,
                            QStringView time)
{
    Q_ASSERT(!isFull());
    // Pre-increment makes numbers 1-based: the first record gets number 1 and sits in slot 0.
    const int n = ++m_count;
    Slot& slot = m_records[std::size_t(n - 1)];
    slot.number = n;
    slot.value = values;
    // keep compares only with the previous record's text, so a date that comes back after a
    // different one is stored again.
    slot.date = m_lastDate = keep(date, m_lastDate);
    slot.time = m_lastTime = keep(time, m_lastTime);
    updateExtremes(slot.value);
}

void SampleStore::updateExtremes(const std::array<double, channelCount>& values)
{
    // The first record sets both extremes. A first velocity above the limit leaves the maximum
    // velocity at 0: for example, 30 gives a maximum of 0, and a later 12 raises it to 12.
    if (m_count == 1) {
        m_maxValue = values;
        m_minValue = values;
        if (values[velocity] > maximumVelocityLimit)
            m_maxValue[velocity] = 0.0;
        return;
    }
    for (Channel channel : allChannels) {
        const double v = values[channel];
        // The limit applies to the maximum only; a velocity above 25 can still become the minimum.
        const bool mayBeMaximum = channel != velocity || v <= maximumVelocityLimit;
        if (mayBeMaximum && v > m_maxValue[channel])
            m_maxValue[channel] = v;
        if (v < m_minValue[channel])
            m_minValue[channel] = v;
    }
}

SampleStore::TextRef SampleStore::keep(QStringView text, const TextRef& previous)
{
    // Returning the previous ref shares its pool characters, so consecutive equal texts take no
    // new space.
    if (previous.length == std::uint32_t(text.size()) && view(previous) == text)
        return previous;
    TextRef ref;
    ref.at = std::uint32_t(m_texts.size());
    ref.length = std::uint32_t(text.size());
    const char16_t* chars = text.utf16();
    m_texts.insert(m_texts.end(), chars, chars + text.size());
    return ref;
}

QStringView SampleStore::view(const TextRef& ref) const
{
    // An empty text gives an empty view, without pointing into the pool, which may itself be
    // empty.
    if (ref.length == 0)
        return {};
    return QStringView(m_texts.data() + ref.at, qsizetype(ref.length));
}

QStringView SampleStore::timeText(int k) const
{
    return view(slot(k).time);
}

SampleRecord SampleStore::record(int k) const
{
    const Slot& s = slot(k);
    return SampleRecord{s.number, s.value, view(s.date), view(s.time)};
}

QString SampleStore::unit(Channel channel)
{
    switch (channel) {
    case velocity:
        return QStringLiteral("m/s");
    case temperature:
        return QStringLiteral("C");
    case flow:
        return QStringLiteral("CMM");
    case area:
        return QStringLiteral("m2");
    }
    // Reached only for a value outside the four enumerators.
    return QString();
}

} // namespace model

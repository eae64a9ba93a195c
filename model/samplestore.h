#pragma once

#include "meterreading.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

namespace model {

class Clock;

// The four channels, in this order everywhere: records, extremes, status rows,
// graph traces.
enum Channel { velocity = 0, temperature = 1, flow = 2, area = 3 };
inline constexpr int channelCount = 4;
inline constexpr std::array<Channel, channelCount> allChannels{velocity, temperature, flow, area};

// One recorded sample as readers see it. The texts view the store's own
// memory and stay valid until the next appendSample.
struct SampleRecord
{
    std::int32_t number = 0;
    std::array<double, channelCount> value{};
    QStringView date;
    QStringView time;
};

// Every sample recorded since the program started, in arrival order, at most
// 50000, with the running maximum and minimum of each channel. The table is
// allocated whole at construction and never grows; nothing removes a record.
class SampleStore
{
public:
    static constexpr int capacity = 50000;
    // The velocity above which a sample never becomes the maximum velocity, in m/s.
    static constexpr double maximumVelocityLimit = 25.0;

    explicit SampleStore(Clock& clock);

    // Empties the store: count 0, every record number and value 0. The extremes
    // keep their (meaningless) values until the first record sets them.
    void initialiseStore();

    // Adds one record of a valid frame's channel values, ready as recorded,
    // and updates the extremes. The record's date and time are those of
    // arrivedAtMs, the PC's clock when the frame came in (ms since 1970 UTC);
    // -1 stamps it with the clock's current texts.
    // Precondition: !isFull().
    void appendSample(const meterlink::ChannelValues& channels, qint64 arrivedAtMs = -1);

    // Adds one record exactly as given: the values and the date and time
    // texts are kept unchanged, the record number is count() + 1, and the
    // extremes move as appendSample moves them for a record of these values.
    // Used to give back a recording kept on disk; the clock is not read.
    // Precondition: !isFull() and every value finite.
    void restoreSample(const std::array<double, channelCount>& values, QStringView date,
                       QStringView time);

    int count() const { return m_count; }
    bool isFull() const { return m_count >= capacity; }

    // Record k, 1 <= k <= count().
    SampleRecord record(int k) const;
    std::int32_t number(int k) const { return slot(k).number; }
    double value(int k, Channel channel) const { return slot(k).value[channel]; }
    QStringView timeText(int k) const;

    // The fixed unit text of a channel: "m/s", "C", "CMM", "m2".
    static QString unit(Channel channel);

    // Running extremes; meaningless while count() is 0.
    double maxValue(Channel channel) const { return m_maxValue[channel]; }
    double minValue(Channel channel) const { return m_minValue[channel]; }

private:
    // A text kept in the shared character pool.
    struct TextRef
    {
        std::uint32_t at = 0;
        std::uint32_t length = 0;
    };
    struct Slot
    {
        std::int32_t number = 0;
        TextRef date;
        TextRef time;
        std::array<double, channelCount> value{};
    };

    const Slot& slot(int k) const { return m_records[std::size_t(k - 1)]; }
    // The common end of appendSample and restoreSample.
    void addRecord(const std::array<double, channelCount>& values, QStringView date,
                   QStringView time);
    // Stores a text, sharing the previous text of the same kind when equal.
    TextRef keep(QStringView text, const TextRef& previous);
    QStringView view(const TextRef& ref) const;
    void updateExtremes(const std::array<double, channelCount>& values);

    Clock& m_clock;
    std::vector<Slot> m_records;
    std::vector<char16_t> m_texts;
    TextRef m_lastDate;
    TextRef m_lastTime;
    int m_count = 0;
    std::array<double, channelCount> m_maxValue{};
    std::array<double, channelCount> m_minValue{};
};

} // namespace model

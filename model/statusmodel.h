#pragma once

#include "samplestore.h"

#include <QChar>
#include <QString>

#include <array>

namespace model {

// The column of a status panel field.
enum class StatusColumn { maximum = 0, minimum = 1, unit = 2 };

// The twelve field texts of the status panel, Text1 to Text12: the maximum
// column (Text1..Text4), the minimum column (Text5..Text8) and the unit column
// (Text9..Text12), each in channel order. Every field reads "0" until the
// first sample.
class StatusModel
{
public:
    static constexpr int fieldCount = 12;

    // decimalSeparator is the user's, used in every number.
    explicit StatusModel(QChar decimalSeparator);

    // Called right after each appended sample: the units and the store's
    // running extremes. A store without samples leaves every field at "0".
    void showExtremes(const SampleStore& store);

    // The number n of the field TextN that shows the column of a channel.
    static int fieldNumber(StatusColumn column, Channel channel)
    {
        return 4 * int(column) + int(channel) + 1;
    }

    // The text of TextN, 1 <= n <= fieldCount.
    const QString& field(int n) const { return m_fields[std::size_t(n - 1)]; }
    const QString& field(StatusColumn column, Channel channel) const
    {
        return field(fieldNumber(column, channel));
    }

private:
    QString& at(StatusColumn column, Channel channel)
    {
        return m_fields[std::size_t(fieldNumber(column, channel) - 1)];
    }

    QChar m_separator;
    std::array<QString, fieldCount> m_fields;
};

} // namespace model

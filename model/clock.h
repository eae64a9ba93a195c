#pragma once

#include <QString>

#include <ctime>

namespace model {

class UserFormats;

// The PC's clock read as texts in the user's formats. Every read looks at the
// clock anew; a caller that wants the date and the time reads them one after
// the other, date first.
class Clock
{
public:
    virtual ~Clock() = default;
    // The current date in the user's short date format ("12/24/2010" in en_US).
    virtual QString dateText() = 0;
    // The current time in the user's time format with seconds ("10:30:15 AM" in en_US).
    virtual QString timeText() = 0;
    // The same texts for a moment: ms since 1970-01-01 00:00 UTC.
    virtual QString dateTextAt(qint64 msSinceEpoch) = 0;
    virtual QString timeTextAt(qint64 msSinceEpoch) = 0;
};

// The system clock, in the user's formats.
class SystemClock : public Clock
{
public:
    explicit SystemClock(const UserFormats& formats) : m_formats(formats) {}
    QString dateText() override;
    QString timeText() override;
    QString dateTextAt(qint64 msSinceEpoch) override;
    QString timeTextAt(qint64 msSinceEpoch) override;

private:
    struct Cached
    {
        std::time_t second = -1;
        QString text;
    };
    const QString& text(Cached& cached, std::time_t second,
                        QString (UserFormats::*format)(std::time_t) const);

    const UserFormats& m_formats;
    Cached m_date;
    Cached m_time;
};

} // namespace model

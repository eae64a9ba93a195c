#pragma once

#include "announcer.h"

#include <QString>
#include <QWidget>

#include <functional>

// The LCD area Picture1 of the meter display panel. Its labels are drawn for
// the eye only: assistive technology sees the area as one text, the reading
// (see meterReadingText), which it asks for when it wants it. A change of the
// reading is announced at most once a second, and only while assistive
// technology listens, so that a frame costs nothing more without it.
class MeterLcd : public QWidget
{
    Q_OBJECT
public:
    static constexpr int announceIntervalMs = Announcer::intervalMs;

    // reading: the reading as it is now; called only by assistive technology
    // and by readingChanged while it listens. listening tells whether
    // assistive technology listens; by default QAccessible::isActive.
    explicit MeterLcd(std::function<QString()> reading, QWidget* parent = nullptr,
                      std::function<bool()> listening = {});

    QString reading() const { return m_reading(); }

    // Called after each change of the display: announces the new reading now
    // or, within a second of the last announcement, once that second is over.
    void readingChanged() { m_announcer->changed(); }

signals:
    // The reading was just announced to assistive technology.
    void announced(const QString& reading);

private:
    std::function<QString()> m_reading;
    Announcer* m_announcer = nullptr;
};

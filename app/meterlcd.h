#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <functional>

class QTimer;

// The LCD area Picture1 of the meter display panel. Its labels are drawn for
// the eye only: assistive technology sees the area as one text, the reading
// (see meterReadingText), which it asks for when it wants it. A change of the
// reading is announced at most once a second, and only while assistive
// technology listens, so that a frame costs nothing more without it.
class MeterLcd : public QWidget
{
    Q_OBJECT
public:
    static constexpr int announceIntervalMs = 1000;

    // reading: the reading as it is now; called only by assistive technology
    // and by readingChanged while it listens. listening tells whether
    // assistive technology listens; by default QAccessible::isActive.
    explicit MeterLcd(std::function<QString()> reading, QWidget* parent = nullptr,
                      std::function<bool()> listening = {});

    QString reading() const { return m_reading(); }

    // Called after each change of the display: announces the new reading now
    // or, within a second of the last announcement, once that second is over.
    void readingChanged();

signals:
    // The reading was just announced to assistive technology.
    void announced(const QString& reading);

private:
    void announce();

    std::function<QString()> m_reading;
    std::function<bool()> m_listening;
    QString m_announced;
    QElapsedTimer m_sinceAnnounced;
    QTimer* m_pending = nullptr;
};

#pragma once

#include <QAccessible>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;
class QWidget;

// Tells assistive technology that a widget's live text changed, at a bounded
// rate: a change is announced at once or, within a second of the last
// announcement, once that second is over, and only while assistive technology
// listens, so that a change costs no more than that check without it. The
// text is asked for only when it is to be announced, and a text equal to the
// one announced last is not announced again.
class Announcer : public QObject
{
    Q_OBJECT
public:
    static constexpr int intervalMs = 1000;

    // widget: the widget whose text it is, which owns the announcer; it is
    // sent `event` with each announcement. text: the text as it is now.
    // listening: whether assistive technology listens; by default
    // QAccessible::isActive.
    Announcer(QWidget* widget, QAccessible::Event event, std::function<QString()> text,
              std::function<bool()> listening = {});

    void setListening(std::function<bool()> listening) { m_listening = std::move(listening); }

    // Called by the widget after each change of its text.
    void changed();

signals:
    // The text was just announced to assistive technology.
    void announced(const QString& text);

private:
    void announce();

    QWidget* m_widget;
    QAccessible::Event m_event;
    std::function<QString()> m_text;
    std::function<bool()> m_listening;
    QString m_announced;
    QElapsedTimer m_sinceAnnounced;
    QTimer* m_pending = nullptr;
};

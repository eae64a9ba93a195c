#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

// Listens to the link's log while it lives (one at a time): what the
// receiver says it discarded and why, from whatever thread it says it. A
// test on a busy machine tells by it when the frames the link could not
// prove whole, and so did not keep, came in.
class LinkLogWatch
{
public:
    LinkLogWatch()
    {
        s_watch = this;
        QLoggingCategory::setFilterRules(QStringLiteral("meter.link.debug=true"));
        m_previous = qInstallMessageHandler(&LinkLogWatch::handle);
    }
    ~LinkLogWatch()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        s_watch = nullptr;
    }
    LinkLogWatch(const LinkLogWatch&) = delete;
    LinkLogWatch& operator=(const LinkLogWatch&) = delete;

    // The link's messages that contain `text`.
    int count(const QString& text) const
    {
        const QMutexLocker lock(&m_mutex);
        return int(m_lines.filter(text).size());
    }
    // The link's messages that contain `text`, in the order told.
    QStringList lines(const QString& text) const
    {
        const QMutexLocker lock(&m_mutex);
        return m_lines.filter(text);
    }
    // Bursts the receiver thread read too late to prove them whole.
    int lateReads() const { return count(QStringLiteral("read late")); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        LinkLogWatch* watch = s_watch;
        if (watch && context.category && qstrcmp(context.category, "meter.link") == 0) {
            const QMutexLocker lock(&watch->m_mutex);
            watch->m_lines << text;
            return;
        }
        if (watch && watch->m_previous)
            watch->m_previous(type, context, text);
    }

    static inline LinkLogWatch* s_watch = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

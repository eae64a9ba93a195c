#pragma once

#include "savedialog.h"

#include <QString>
#include <QStringList>

// A Save dialog that answers with a set path (empty: cancelled) and notes
// every call, with the title in force when it was shown, in a shared log.
class ScriptedSaveDialog : public output::SaveDialog
{
public:
    explicit ScriptedSaveDialog(QStringList& log) : m_log(log) {}

    QString answer;

    void setTitle(const QString& title) override
    {
        m_title = title;
        m_log << QStringLiteral("title ") + title;
    }
    void setFilter(const QString& filter) override { m_log << QStringLiteral("filter ") + filter; }
    void setProposedName(const QString& name) override { m_log << QStringLiteral("name ") + name; }
    QString showSave() override
    {
        m_log << QStringLiteral("show title=") + m_title;
        return answer;
    }

private:
    QStringList& m_log;
    QString m_title;
};

#pragma once

#include "opendialog.h"
#include "savedialog.h"

#include <QString>
#include <QStringList>

#include <utility>

// A Save dialog that always answers with the same path; an empty one is a
// cancelled dialog.
class FixedDialog : public output::SaveDialog
{
public:
    explicit FixedDialog(QString path = QString()) : m_path(std::move(path)) {}
    void setTitle(const QString&) override {}
    void setFilter(const QString&) override {}
    QString showSave() override { return m_path; }
    void setPath(const QString& path) { m_path = path; }

private:
    QString m_path;
};

// An Open dialog that answers with a set path, empty (cancelled) unless set;
// it keeps what it was shown with and how often.
class FixedOpenDialog : public output::OpenDialog
{
public:
    void setTitle(const QString& shownTitle) override { title = shownTitle; }
    void setFilters(const QStringList& shownFilters) override { filters = shownFilters; }
    QString showOpen() override
    {
        ++shown;
        return path;
    }
    QString path;
    QString title;
    QStringList filters;
    int shown = 0;
};

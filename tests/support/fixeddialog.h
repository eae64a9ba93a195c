#pragma once

#include "savedialog.h"

#include <QString>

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

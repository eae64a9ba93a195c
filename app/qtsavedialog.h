#pragma once

#include "savedialog.h"

class QWidget;

// The Save dialog shared by the report and the export, Qt's own (the
// platform's where it has one). It offers the proposed name with the
// filter's extension, adds that extension to a name typed without one and
// asks before an existing file is replaced. It opens in the user's Documents
// folder (the home folder where there is none), then where the user last
// saved in this run: never in the program's own folder.
class QtSaveDialog : public output::SaveDialog
{
public:
    explicit QtSaveDialog(QWidget* parent = nullptr) : m_parent(parent) {}

    void setParent(QWidget* parent) { m_parent = parent; }
    void setTitle(const QString& title) override { m_title = title; }
    void setFilter(const QString& filter) override { m_filter = filter; }
    void setProposedName(const QString& name) override { m_proposedName = name; }
    QString showSave() override;

    // The folder the dialog opens in next.
    QString startFolder() const;

private:
    QWidget* m_parent;
    QString m_title;
    QString m_filter;
    QString m_proposedName;
    QString m_lastFolder; // of the last file chosen; empty before the first
};

#pragma once

#include "savedialog.h"

class QWidget;

// The Save dialog shared by the report and the export. The title, once set,
// stays for every later showing; before any title is set the dialog shows
// the platform's own title. The name the user gives is used unchanged: no
// extension is added and replacing a file is not confirmed.
class QtSaveDialog : public output::SaveDialog
{
public:
    explicit QtSaveDialog(QWidget* parent = nullptr) : m_parent(parent) {}

    void setParent(QWidget* parent) { m_parent = parent; }
    void setTitle(const QString& title) override { m_title = title; }
    void setFilter(const QString& filter) override { m_filter = filter; }
    QString showSave() override;

private:
    QWidget* m_parent;
    QString m_title;
    QString m_filter;
};

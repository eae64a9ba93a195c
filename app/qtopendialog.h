#pragma once

#include "opendialog.h"

class QWidget;

// The Open dialog, Qt's own (the platform's where it has one): it lets the
// user choose one existing file. It opens in the user's Documents folder
// (the home folder where there is none), then where the user last opened a
// file in this run.
class QtOpenDialog : public output::OpenDialog
{
public:
    explicit QtOpenDialog(QWidget* parent = nullptr) : m_parent(parent) {}

    void setParent(QWidget* parent) { m_parent = parent; }
    void setTitle(const QString& title) override { m_title = title; }
    void setFilters(const QStringList& filters) override { m_filters = filters; }
    QString showOpen() override;

    // The folder the dialog opens in next.
    QString startFolder() const;

private:
    QWidget* m_parent;
    QString m_title;
    QStringList m_filters;
    QString m_lastFolder; // of the last file chosen; empty before the first
};

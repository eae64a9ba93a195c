#pragma once

#include "messagesink.h"

#include <QString>

class QWidget;

// A question with the answers Yes and No; true for Yes.
class YesNoQuestion
{
public:
    virtual ~YesNoQuestion() = default;
    virtual bool askYesNo(const QString& title, const QString& text) = 0;
};

// Messages and questions in modal message boxes with no icon.
class MessageBoxSink : public MessageSink, public YesNoQuestion
{
public:
    explicit MessageBoxSink(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void showMessage(const QString& title, const QString& text) override;
    bool askYesNo(const QString& title, const QString& text) override;

private:
    QWidget* m_parent;
};

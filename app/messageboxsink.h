#pragma once

#include "messagesink.h"

#include <QString>

class QWidget;

// A question with the answers Yes and No. Closing it without either (Escape,
// the window's close button) answers notNow: the caller then does nothing that
// cannot be asked again, so no key or close loses what the question is about.
class YesNoQuestion
{
public:
    enum class Answer { yes, no, notNow };
    virtual ~YesNoQuestion() = default;
    virtual Answer askYesNo(const QString& title, const QString& text) = 0;
};

// Messages and questions in modal message boxes with no icon.
class MessageBoxSink : public MessageSink, public YesNoQuestion
{
public:
    explicit MessageBoxSink(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void showMessage(const QString& title, const QString& text) override;
    Answer askYesNo(const QString& title, const QString& text) override;

private:
    QWidget* m_parent;
};

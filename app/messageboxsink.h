#pragma once

#include "messagesink.h"
#include "yesnoquestion.h"

#include <QString>

class QWidget;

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

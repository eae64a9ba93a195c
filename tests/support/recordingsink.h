#pragma once

#include "messagesink.h"

#include <QStringList>

// Records every message instead of showing a box.
class RecordingSink : public MessageSink
{
public:
    QStringList titles;
    QStringList texts;
    void showMessage(const QString& title, const QString& text) override
    {
        titles << title;
        texts << text;
    }
};

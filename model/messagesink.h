#pragma once

#include <QString>

// Where messages the user must see go: a box with one OK button and a title.
// Returns when the user has closed it.
class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const QString& title, const QString& text) = 0;
};

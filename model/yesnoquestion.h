#pragma once

#include <QString>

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

#pragma once

#include <QDateTime>
#include <QString>

namespace model {

// The local moment a date and a time text stand for, as the user's formats
// wrote them (UserFormats::dateText and timeText), to the second; a few
// common forms are read too, for texts written under other formats. Invalid
// when the texts are no such date and time.
QDateTime localDateTimeOf(const QString& date, const QString& time);

} // namespace model

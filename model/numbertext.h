#pragma once

#include <QChar>
#include <QString>

namespace model {

// The shortest decimal text of a value with at most 15 significant digits: no
// trailing zeros, no separator when whole, a "0" before a leading separator,
// no grouping, and the given decimal separator. Zero is "0" whatever its sign.
// Locale-independent: only the separator passed in is used.
QString numberText(double value, QChar decimalSeparator);

// Appends numberText(value, decimalSeparator) to text, without a string of
// its own: a full store's export writes 200000 of them.
void appendNumberText(QString& text, double value, QChar decimalSeparator);

// The value x cut toward zero to the given number of decimals (in double
// precision on the float as it came), then written as numberText.
QString truncatedText(float x, int decimals, QChar decimalSeparator);

// The value cut toward zero to the given number of decimals, in double precision.
double truncatedValue(double value, int decimals);

} // namespace model

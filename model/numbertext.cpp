/*
 * Turns doubles into decimal text that does not depend on the locale, using std::to_chars with 15
 * significant digits and the caller's decimal separator. It can also cut a value toward zero at a
 * given number of decimals. numberText and truncatedText both end in appendNumberText, which
 * writes into a string the caller already has.
 */
#include "numbertext.h"

#include <charconv>
#include <cmath>

namespace model {
namespace {

constexpr double powersOfTen[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};

} // namespace

QString numberText(double value, QChar decimalSeparator)
{
    QString text;
    appendNumberText(text, value, decimalSeparator);
    return text;
}

void appendNumberText(QString& text, double value, QChar decimalSeparator)
{
    // Zero returns early, so -0.0 is written as "0" rather than "-0".
    if (value == 0.0) {
        text.append(QLatin1Char('0'));
        return;
    }
    // 15 significant digits in the shortest form: the sign, at most 17 places
    // with the point, and an exponent of four.
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    const qsizetype start = text.size();
    text.append(QLatin1String(buffer, result.ptr - buffer));
    if (decimalSeparator != QLatin1Char('.')) {
        // Only the characters just appended are scanned, so any dots already in text stay as they
        // are.
        for (qsizetype i = start; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('.'))
                text[i] = decimalSeparator;
        }
    }
}

double truncatedValue(double value, int decimals)
{
    // decimals indexes powersOfTen directly, so it must be 0 to 4. Example: -1.239 with 2 gives
    // -123.9, cut to -123, then divided by 100 gives -1.23.
    const double scale = powersOfTen[decimals];
    return std::trunc(value * scale) / scale;
}

QString truncatedText(float x, int decimals, QChar decimalSeparator)
{
    return numberText(truncatedValue(double(x), decimals), decimalSeparator);
}

} // namespace model

#include "numbertext.h"

#include <charconv>
#include <cmath>

namespace model {
namespace {

constexpr double powersOfTen[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};

} // namespace

QString numberText(double value, QChar decimalSeparator)
{
    if (value == 0.0)
        return QStringLiteral("0");
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (decimalSeparator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimalSeparator);
    if (text.startsWith(decimalSeparator))
        text.prepend(QLatin1Char('0'));
    return text;
}

double truncatedValue(double value, int decimals)
{
    const double scale = powersOfTen[decimals];
    return std::trunc(value * scale) / scale;
}

QString truncatedText(float x, int decimals, QChar decimalSeparator)
{
    return numberText(truncatedValue(double(x), decimals), decimalSeparator);
}

} // namespace model

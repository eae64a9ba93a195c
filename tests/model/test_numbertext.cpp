/*
 * Exercises model's text formatting of numbers, dates and times, and its choice of code page for a
 * locale, as data-driven QtTest slots. numberText and truncatedText take a value and a decimal
 * separator. The clock test switches the process-wide C library locale with setlocale, builds
 * LocaleFormats and a SystemClock on it, and checks the output by pattern and by reading it back
 * through localDateTimeOf. cleanup resets the locale to "C" so that no test inherits the one set
 * before it.
 */
#include "clock.h"
#include "datereading.h"
#include "numbertext.h"
#include "userformats.h"

#include <QRegularExpression>
#include <QtTest>

#include <clocale>

using namespace model;

class TestNumberText : public QObject
{
    Q_OBJECT
private slots:
    void numberText_data();
    void numberText();
    void truncatedText_data();
    void truncatedText();
    void clockFollowsTheUserLocale_data();
    void clockFollowsTheUserLocale();
    void codePageFollowsTheLanguage_data();
    void codePageFollowsTheLanguage();
    void cleanup() { std::setlocale(LC_ALL, "C"); }
};

// Output has at most fifteen significant digits, so 123456789.123456789 (nine integer digits plus
// six decimals) becomes 123456789.123457 and 0.1 + 0.2 becomes 0.3. Whole values carry no
// separator, large values have no grouping, and negative zero prints as 0.
void TestNumberText::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole number has no separator") << 270.0 << "."
                                                   << "270";
    QTest::newRow("fraction keeps its digits") << 2.55 << "."
                                               << "2.55";
    QTest::newRow("leading zero before the point") << 0.38 << "."
                                                   << "0.38";
    QTest::newRow("negative fraction") << -1.25 << "."
                                       << "-1.25";
    QTest::newRow("negative zero is 0") << -0.0 << "."
                                        << "0";
    QTest::newRow("fifteen significant digits") << 123456789.123456789 << "."
                                                << "123456789.123457";
    QTest::newRow("binary noise is rounded away") << 0.1 + 0.2 << "."
                                                  << "0.3";
    QTest::newRow("comma separator") << 0.55 << ","
                                     << "0,55";
    QTest::newRow("comma separator on a whole number") << 50000.0 << ","
                                                       << "50000";
    QTest::newRow("large value has no grouping") << 6000000.0 << ","
                                                 << "6000000";
}

void TestNumberText::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    // Only the first character of the separator column is passed.
    QCOMPARE(model::numberText(value, separator.at(0)), text);
}

// The digits are cut, not rounded. 0.29f is stored just below 0.29 and gives 0.28, and 9.87f cut
// to three decimals gives 9.869. Trailing zeros are dropped, so 12.30f gives 12.3 and 5.0f gives
// 5.
void TestNumberText::truncatedText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("float nearest 0.29 cuts to 0.28") << 0.29f << 2 << "0.28";
    QTest::newRow("ft/min cuts to whole") << 123.9f << 0 << "123";
    QTest::newRow("one decimal") << 12.34f << 1 << "12.3";
    QTest::newRow("no padding") << 12.30f << 2 << "12.3";
    QTest::newRow("whole stays whole") << 5.0f << 2 << "5";
    QTest::newRow("three decimals") << 9.87f << 3 << "9.869";
}

void TestNumberText::truncatedText()
{
    QFETCH(float, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(model::truncatedText(value, decimals, QLatin1Char('.')), text);
}

// The patterns are anchored at both ends. en_US expects a slash date with a four-digit year and a
// 12-hour time with AM or PM. de_DE expects a dotted date, a 24-hour time and a comma separator.
void TestNumberText::clockFollowsTheUserLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("datePattern");
    QTest::addColumn<QString>("timePattern");
    QTest::addColumn<QString>("separator");
    QTest::newRow("en_US") << "en_US.UTF-8"
                           << R"(^\d\d/\d\d/\d{4}$)"
                           << R"(^\d\d:\d\d:\d\d (AM|PM)$)"
                           << ".";
    QTest::newRow("de_DE") << "de_DE.UTF-8"
                           << R"(^\d\d\.\d\d\.\d{4}$)"
                           << R"(^\d\d:\d\d:\d\d$)"
                           << ",";
}

void TestNumberText::clockFollowsTheUserLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, datePattern);
    QFETCH(QString, timePattern);
    QFETCH(QString, separator);
    // setlocale returns null when the locale is not installed, so the test is skipped rather than
    // failed.
    if (!std::setlocale(LC_ALL, locale.toLatin1().constData()))
        QSKIP(qPrintable(QStringLiteral("locale %1 is not installed; the test command generates it")
                             .arg(locale)));
    const LocaleFormats formats;
    // The clock is built on formats, so its date and time text follow the locale just set.
    SystemClock clock(formats);
    QVERIFY2(QRegularExpression(datePattern).match(clock.dateText()).hasMatch(),
             qPrintable(clock.dateText()));
    QVERIFY2(QRegularExpression(timePattern).match(clock.timeText()).hasMatch(),
             qPrintable(clock.timeText()));
    QCOMPARE(formats.decimalSeparator(), separator.at(0));
    // What the formats wrote reads back as the moment it was.
    const std::time_t moment = 1293186615; // 2010-12-24 10:30:15 UTC
    // The text written for a fixed moment must parse back to the same instant, so formatting and
    // parsing agree in this locale.
    QCOMPARE(model::localDateTimeOf(formats.dateText(moment), formats.timeText(moment)),
             QDateTime::fromSecsSinceEpoch(moment));
}

// Any Turkish tag, with or without region or encoding, expects 1254. Every other locale expects
// 1252, including trv_TW, so the match needs the whole language code "tr" and not just a "tr"
// prefix.
void TestNumberText::codePageFollowsTheLanguage_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<int>("expected");

    QTest::newRow("Turkish UTF-8") << QByteArray("tr_TR.UTF-8") << 1254;
    QTest::newRow("Turkish of Cyprus") << QByteArray("tr_CY.UTF-8") << 1254;
    QTest::newRow("bare tr") << QByteArray("tr") << 1254;
    QTest::newRow("German") << QByteArray("de_DE.UTF-8") << 1252;
    QTest::newRow("English") << QByteArray("en_US.UTF-8") << 1252;
    QTest::newRow("C locale") << QByteArray("C") << 1252;
    QTest::newRow("a language that starts with tr") << QByteArray("trv_TW") << 1252;
}

void TestNumberText::codePageFollowsTheLanguage()
{
    QFETCH(QByteArray, locale);
    QFETCH(int, expected);
    QCOMPARE(ansiCodePageForLocale(locale.constData()), expected);
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "test_numbertext.moc"

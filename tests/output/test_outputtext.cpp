/*
 * Checks the text and bytes the output code writes: zone-aligned report lines built with ZoneLine,
 * value texts and CSV sample lines, encoding to and decoding from the two Windows code pages, and
 * whole report and export files compared by SHA-256. Each test slot has a matching _data slot, and
 * QTest runs the slot once for each row that slot adds, fetching the columns by name with QFETCH.
 * The round trip depends on output::decoded turning an unassigned byte into one replacement
 * character. The file test opens an EncodedLineFile, writes through it and commits it before the
 * written bytes are read back.
 */
#include "codepage.h"
#include "csvexport.h"
#include "csvrecord.h"
#include "encodedlinefile.h"
#include "framebuilder.h"
#include "outputformat.h"
#include "samplereport.h"
#include "samplestore.h"
#include "texts.h"
#include "testclock.h"
#include "zoneline.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <QTest>

using output::CodePage;

// Registering CodePage and Edition as metatypes lets them be columns of the data tables below;
// addColumn and QFETCH need it for these types.
Q_DECLARE_METATYPE(output::CodePage)
Q_DECLARE_METATYPE(lang::Edition)

namespace {

QString blanks(int n)
{
    // Spells out the padding in expected lines, so each row shows how many blanks a zone advance
    // added.
    return QString(n, QLatin1Char(' '));
}

} // namespace

class TestOutputText : public QObject
{
    Q_OBJECT

private slots:
    void reportItems_data();
    void reportItems();
    void csvSampleLine_data();
    void csvSampleLine();
    void encoding_data();
    void encoding();
    void decodingInvertsEncoding_data();
    void decodingInvertsEncoding();
    void filesAreTheSameBytesOnEverySystem_data();
    void filesAreTheSameBytesOnEverySystem();
};

// Items: "t:" a text, "n:" a whole number, "v:" a value by the value text
// rule; a zone advance goes between each two.
void TestOutputText::reportItems_data()
{
    // The rows fix a zone width of 14 columns: a zone advance moves to the next multiple of 14
    // strictly past the text so far. For example 'Samples Report' is 14 characters, already on a
    // boundary, so the next item starts at 28; '12/24/2010' then runs from 28 to 38 and 4 blanks
    // reach 42.
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    const QChar point = QLatin1Char('.');
    const QChar comma = QLatin1Char(',');
    QTest::newRow("item ending at a zone's end gets a full zone of blanks")
        << QStringList{"t:Samples Report", "t:12/24/2010", "t:10:31:02 AM"} << point
        << "Samples Report" + blanks(14) + "12/24/2010" + blanks(4) + "10:31:02 AM";
    // 15 characters pass the first boundary, so the advance goes on to 28: 15 + 13.
    QTest::newRow("15-character title is followed by 13 blanks")
        << QStringList{"t:Beispiel Report", "t:24.12.2010"} << point
        << "Beispiel Report" + blanks(13) + "24.12.2010";
    QTest::newRow("8-character date is followed by 6 blanks")
        << QStringList{"n:1", "t:1/5/2011", "t:9:05:01 AM"} << point
        << " 1 " + blanks(11) + "1/5/2011" + blanks(6) + "9:05:01 AM";
    // Items longer than a zone are not cut: 20 characters end in the second zone and 8 blanks
    // reach 28, and 27 characters need only 1.
    QTest::newRow("20-character item moves the next item one zone on")
        << QStringList{"t:12345678901234567890", "t:x"} << point
        << "12345678901234567890" + blanks(8) + "x";
    QTest::newRow("27-character item still ends in the second zone")
        << QStringList{"t:123456789012345678901234567", "t:x"} << point
        << "123456789012345678901234567" + blanks(1) + "x";
    // At 28 the item ends on a boundary, so, as at 14, the advance is a whole zone, to 42.
    QTest::newRow("28-character item gets a full zone after it")
        << QStringList{"t:1234567890123456789012345678", "t:x"} << point
        << "1234567890123456789012345678" + blanks(14) + "x";
    // Even with nothing written the advance moves a full zone, from column 0 to 14.
    QTest::newRow("empty first item still leaves a full zone")
        << QStringList{"t:", "t:x"} << point << blanks(14) + "x";
    // Whole numbers take a leading blank, or the minus sign in its place, and a trailing blank, so
    // ' 50000 ' is 7 characters and 7 blanks reach 14.
    QTest::newRow("whole number has a blank on each side") << QStringList{"n:5"} << point << " 5 ";
    QTest::newRow("negative whole number has a minus instead of the blank")
        << QStringList{"n:-5"} << point << "-5 ";
    QTest::newRow("zero as whole number") << QStringList{"n:0"} << point << " 0 ";
    QTest::newRow("sample number 50000 fits the first zone")
        << QStringList{"n:50000", "t:x"} << point << " 50000 " + blanks(7) + "x";
    // Value rows go through output::valueText with the row's separator: negative zero prints as 0,
    // values below 1 keep the leading 0, whole values drop the separator, thousands are not
    // grouped, and 0.30000000000000004 rounds to 0.3 at 15 significant digits.
    QTest::newRow("value 0 is 0") << QStringList{"v:0"} << comma << "0";
    QTest::newRow("negative zero is 0") << QStringList{"v:-0"} << comma << "0";
    QTest::newRow("value 0.5 gets its leading 0") << QStringList{"v:0.5"} << point << "0.5";
    QTest::newRow("value 0.5 with a comma") << QStringList{"v:0.5"} << comma << "0,5";
    QTest::newRow("value -0.5 keeps its minus") << QStringList{"v:-0.5"} << point << "-0.5";
    QTest::newRow("value 1.5 unchanged") << QStringList{"v:1.5"} << comma << "1,5";
    QTest::newRow("whole value has no separator") << QStringList{"v:270"} << comma << "270";
    QTest::newRow("value rounded to 15 significant digits")
        << QStringList{"v:0.30000000000000004"} << point << "0.3";
    QTest::newRow("no grouping of thousands")
        << QStringList{"v:1234567.125"} << comma << "1234567,125";
    // Values are appended as plain text, without the blanks whole numbers get, so 3 characters
    // plus 11 blanks reach 14, 4 plus 10 reach 28 and 5 plus 9 reach 42.
    QTest::newRow("values of a sample line, 3 to 5 characters")
        << QStringList{"v:1.2", "v:23.4", "v:27.36", "v:0.38"} << point
        << "1.2" + blanks(11) + "23.4" + blanks(10) + "27.36" + blanks(9) + "0.38";
}

void TestOutputText::reportItems()
{
    QFETCH(QStringList, items);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);

    output::ZoneLine line;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Advances go only between items, so the line neither starts nor ends with one, and each
        // expected text ends at its last item's last character.
        if (i > 0)
            line.zoneAdvance();
        // Drops the two-character tag such as 't:', leaving the item text; the tag's letter picks
        // the append call.
        const QString item = items[i].mid(2);
        switch (items[i][0].toLatin1()) {
        case 't':
            line.appendText(item);
            break;
        case 'n':
            line.appendWholeNumber(item.toLongLong());
            break;
        case 'v':
            // Only 'v:' items use the separator column, because the value is formatted by
            // valueText before it is appended as text.
            line.appendText(output::valueText(item.toDouble(), separator));
            break;
        }
    }
    QCOMPARE(line.text().toString(), expected);
}

void TestOutputText::csvSampleLine_data()
{
    // Each row is one stored sample and the CSV line it must give: number and values bare, date
    // and time in double quotes exactly as stored, values in the same 15-significant-digit form as
    // the report.
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first sample of the worked example")
        << 1 << "12/24/2010"
        << "10:30:15 AM" << QList<double>{2.55, 23.4, 229.5, 1.5}
        << R"(1,"12/24/2010","10:30:15 AM",2.55,23.4,229.5,1.5)";
    QTest::newRow("whole values without a period, minus kept")
        << 2 << "12/24/2010"
        << "10:30:16 AM" << QList<double>{3, -1.25, 270, 1.5}
        << R"(2,"12/24/2010","10:30:16 AM",3,-1.25,270,1.5)";
    QTest::newRow("German texts as stored, values below 1 with a leading 0")
        << 50000 << "24.12.2010"
        << "10:30:15" << QList<double>{0.55, 0, 0.001, 0.38}
        << R"(50000,"24.12.2010","10:30:15",0.55,0,0.001,0.38)";
    // Rounding to 15 significant digits can change the shown digits: 25.000999999999998 prints as
    // 25.001.
    QTest::newRow("values rounded to 15 significant digits")
        << 7 << "1/5/2011"
        << "9:05:01 AM"
        << QList<double>{0.30000000000000004, 25.000999999999998, 1234567.125, 99.999}
        << R"(7,"1/5/2011","9:05:01 AM",0.3,25.001,1234567.125,99.999)";
}

void TestOutputText::csvSampleLine()
{
    QFETCH(int, number);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QList<double>, values);
    QFETCH(QString, expected);

    model::SampleRecord sample;
    sample.number = number;
    sample.date = date;
    sample.time = time;
    // std::copy does no bound check, so a row's value list must not be longer than sample.value.
    std::copy(values.begin(), values.end(), sample.value.begin());
    // Seeding line with unrelated text checks that csvSampleLine replaces the line's contents
    // rather than appending to them.
    QString line = QStringLiteral("left over from an earlier line");
    output::csvSampleLine(line, sample);
    QCOMPARE(line, expected);
}

void TestOutputText::encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<CodePage>("codePage");
    QTest::addColumn<QByteArray>("expected");

    using lang::Edition;
    // Each row encodes one text into one code page and compares the exact bytes; a character the
    // code page has no byte for becomes a single '?'. The headers come from lang::text and
    // csvHeaderLine, so these rows also pin the translated texts.
    const CodePage western = CodePage::windows1252;
    const CodePage turkish = CodePage::windows1254;
    const QString germanHeader = lang::text(lang::TXT_REPORT_HEADER, Edition::German);
    const QByteArray germanHeaderBytes("Nr.   Datum   Zeit   Geschwindigkeit   Temperatur   "
                                       "Volumenstrom (CMM)   Str\xF6mungsquerschnitt (m\xB2)");
    const QString turkishHeader = lang::text(lang::TXT_REPORT_HEADER, Edition::Turkish);
    const QString germanCsv = output::csvHeaderLine(Edition::German);
    const QString turkishCsv = output::csvHeaderLine(Edition::Turkish);

    QTest::newRow("German report header, 1252: o umlaut and superscript two")
        << germanHeader << western << germanHeaderBytes;
    // The two code pages agree on every character of the German header, so both give the same
    // bytes.
    QTest::newRow("German report header, 1254: the same bytes")
        << germanHeader << turkish << germanHeaderBytes;
    QTest::newRow("Turkish report header, 1254: dotted I and S cedilla")
        << turkishHeader << turkish
        << QByteArray(
               "NO.   TAR\xDDH   ZAMAN   HIZ(m/s)    SICAKLIK(C)     AKI\xDE(CMM)     ALAN(m2)");
    QTest::newRow("Turkish report header, 1252: ? for what it lacks")
        << turkishHeader << western
        << QByteArray("NO.   TAR?H   ZAMAN   HIZ(m/s)    SICAKLIK(C)     AKI?(CMM)     ALAN(m2)");
    QTest::newRow("Turkish report title, either code page")
        << lang::text(lang::TXT_REPORT_TITLE, Edition::Turkish) << western
        << QByteArray("Rapor \xF6rnekleri");
    QTest::newRow("German export header, 1252")
        << germanCsv << western
        << QByteArray("\"Nr.\",\"Datum\",\"Zeit\",\"Geschwindigkeit\",\"Temperatur\","
                      "\"Volumenstrom (CMM)\",\"Str\xF6mungsquerschnitt (m\xB2)\"");
    QTest::newRow("Turkish export header, 1254")
        << turkishCsv << turkish
        << QByteArray("\"NO.\",\"TAR\xDDH\",\"ZAMAN\",\"HIZ (m/s)\",\"SICAKLIK(C)\","
                      "\"AKI\xDE(CMM)\",\"ALAN(m2)\"");
    QTest::newRow("Turkish export header, 1252")
        << turkishCsv << western
        << QByteArray(
               R"~("NO.","TAR?H","ZAMAN","HIZ (m/s)","SICAKLIK(C)","AKI?(CMM)","ALAN(m2)")~");
    QTest::newRow("Turkish small letters, 1254")
        << QStringLiteral(u"\u011F\u0131\u015F\u00E7") << turkish << QByteArray("\xF0\xFD\xFE\xE7");
    QTest::newRow("Turkish small letters, 1252")
        << QStringLiteral(u"\u011F\u0131\u015F\u00E7") << western << QByteArray("???\xE7");
    QTest::newRow("Latin-1 letters that 1254 replaces")
        << QStringLiteral(u"\u00D0\u00DD\u00DE\u00F0\u00FD\u00FE") << turkish
        << QByteArray("??????");
    QTest::newRow("the same letters in 1252")
        << QStringLiteral(u"\u00D0\u00DD\u00DE\u00F0\u00FD\u00FE") << western
        << QByteArray("\xD0\xDD\xDE\xF0\xFD\xFE");
    QTest::newRow("0x80 row: euro sign and quotes")
        << QStringLiteral(u"\u20AC\u201C\u201D\u0178") << turkish << QByteArray("\x80\x93\x94\x9F");
    QTest::newRow("Z caron in 1252")
        << QStringLiteral(u"\u017D\u017E") << western << QByteArray("\x8E\x9E");
    QTest::newRow("Z caron missing from 1254")
        << QStringLiteral(u"\u017D\u017E") << turkish << QByteArray("??");
    QTest::newRow("control 0x81 and a CJK character")
        << QStringLiteral(u"\u0081\u5B8B") << western << QByteArray("??");
    // A character outside the Basic Multilingual Plane is two UTF-16 code units but must yield one
    // '?', not two.
    QTest::newRow("surrogate pair is one character")
        << QStringLiteral(u"a\U0001F600b") << western << QByteArray("a?b");
}

void TestOutputText::encoding()
{
    QFETCH(QString, text);
    QFETCH(CodePage, codePage);
    QFETCH(QByteArray, expected);

    QCOMPARE(output::encoded(text, codePage), expected);
}

void TestOutputText::decodingInvertsEncoding_data()
{
    // Each code page is checked on its own over all 256 bytes and over the code units below the
    // surrogate range.
    QTest::addColumn<CodePage>("codePage");
    QTest::newRow("Windows-1252") << CodePage::windows1252;
    QTest::newRow("Windows-1254") << CodePage::windows1254;
}

// Every byte the encoder writes reads back as the character it came from, and
// every character the code page holds survives the way out and back in.
void TestOutputText::decodingInvertsEncoding()
{
    QFETCH(CodePage, codePage);
    int assigned = 0;
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString text = output::decoded(byte, codePage);
        // Every byte must decode to exactly one character, an unassigned byte to the replacement
        // character, so the text neither grows nor vanishes.
        QCOMPARE(text.size(), 1);
        // Unassigned bytes have no character to go back to and are only left out of the count.
        if (text.at(0) == QChar::ReplacementCharacter)
            continue;
        ++assigned;
        // The failure message names the byte in hex.
        QVERIFY2(output::encoded(text, codePage) == byte, qPrintable(QString::number(b, 16)));
    }
    // Five bytes of 0x80..0x9F are unassigned in 1252; 1254 also lacks two more.
    QCOMPARE(assigned, codePage == CodePage::windows1252 ? 251 : 249);
    // Starts at 1, leaving out the zero character, and stops before 0xD800 because a lone
    // surrogate is no character on its own.
    for (char16_t c = 1; c < 0xD800; ++c) {
        const QString text(QChar{c});
        const QByteArray bytes = output::encoded(text, codePage);
        // An output of '?' marks a character the code page lacks, and such characters are not
        // expected to come back; a real '?' is still checked.
        if (bytes != "?" || c == u'?')
            QVERIFY2(output::decoded(bytes, codePage) == text, qPrintable(QString::number(c, 16)));
    }
}

// The whole report and export of a small recording, for the same samples,
// clock and user formats, as checksums of their bytes: the suite runs on
// Linux and, built for Windows, under Wine, and both must write these bytes.
void TestOutputText::filesAreTheSameBytesOnEverySystem_data()
{
    QTest::addColumn<lang::Edition>("edition");
    QTest::addColumn<bool>("report");
    QTest::addColumn<QByteArray>("sha256");
    QTest::newRow("English export") << lang::Edition::English << false
        << QByteArray("82a25b9e09e329e5a489b87b3b80d0930fb1fcdb067cf4a803cd5fbe2410c31c");
    QTest::newRow("English report") << lang::Edition::English << true
        << QByteArray("537563585084e3b4c61b3044eea249b5a15e181a433ea007f7b2617fcc3f6a19");
    QTest::newRow("German export") << lang::Edition::German << false
        << QByteArray("cdfad29ffbfb42fc2ad426bc0ad61898f06e107cdaca357f33bdb8d616011159");
    QTest::newRow("German report") << lang::Edition::German << true
        << QByteArray("519facf01c08918243515f56114023f274bcef36f43cb02c49d69c090f597034");
    QTest::newRow("Turkish export") << lang::Edition::Turkish << false
        << QByteArray("3513fdb15cb0a221d5959415b4a0e5964e915c0f595a1d8265d754cb7c67002b");
    QTest::newRow("Turkish report") << lang::Edition::Turkish << true
        << QByteArray("8f857a6c8b69e2b19bd353b59b5d6f0946be1317e2b90dc6a7834c61d7b84dc5");
}

void TestOutputText::filesAreTheSameBytesOnEverySystem()
{
    QFETCH(lang::Edition, edition);
    QFETCH(bool, report);
    QFETCH(QByteArray, sha256);
    // Turkish writes in 1254 and the other editions in 1252; only English uses a decimal point,
    // German and Turkish a comma.
    const bool turkish = edition == lang::Edition::Turkish;
    const output::OutputFormat format{edition,
                                      turkish ? CodePage::windows1254 : CodePage::windows1252,
                                      edition == lang::Edition::English ? QLatin1Char('.')
                                                                        : QLatin1Char(',')};
    // The clock's texts are set here rather than taken from the system, so the files do not depend
    // on where or when the suite runs; the date is the same text for every edition.
    TestClock clock;
    clock.date = QStringLiteral("24.12.2010");
    clock.time = QStringLiteral("10:30:15");
    model::SampleStore store(clock);
    store.initialiseStore();
    // The channel values include a negative velocity and several decimals, so the files cover the
    // minus sign, the separator and rounding.
    store.appendSample(
        FrameBuilder().channels(7.2891f, 23.35f, 166.2057f, 0.385f).reading().channels);
    // Changing the time between the appends gives the second sample its own time, one second after
    // the first.
    clock.time = QStringLiteral("10:30:16");
    store.appendSample(FrameBuilder().channels(-0.25f, 18.5f, 12.345f, 1.38f).reading().channels);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    // The file encodes each line in the format's code page; the path is read back only after a
    // successful commit.
    output::EncodedLineFile file(format.codePage);
    QVERIFY(file.open(path));
    // The report takes the clock and the whole format, the export only the edition.
    if (report)
        output::writeReport(file, store, clock, format);
    else
        output::writeCsv(file, store, edition);
    QVERIFY(file.commit());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // toHex gives lower-case hex, matching the expected checksums.
    QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(), sha256);
}

QTEST_GUILESS_MAIN(TestOutputText)
#include "test_outputtext.moc"

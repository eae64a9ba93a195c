/*
 * Checks the spoken sentence made from the display model, and how MeterLcd paces its
 * announcements. The data-driven case builds a frame with FrameBuilder and decodes it into a
 * reading that DisplayModel shows. It can then mark the meter off line, and compares
 * meterReadingText for one edition and area with the expected sentence. The two timing cases give
 * MeterLcd a function that makes the reading text, a null second argument and a function telling
 * whether assistive technology listens. They then call readingChanged repeatedly and watch the
 * announced signal.
 */
#include "meterlcd.h"
#include "readingtext.h"

#include "framebuilder.h"
#include "texts.h"

#include <QElapsedTimer>
#include <QtTest>

using lang::Edition;

// Registers Edition as a metatype so that it can serve as a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(lang::Edition)

namespace {

namespace unit = meterlink::unit;
namespace flag = meterlink::flag;

// A frame of the display readings: upper and lower number, the unit codes,
// the lower line's choice and the flag bytes.
FrameBuilder display(float upper, float lower, std::uint8_t lowerLine = 0)
{
    // Offsets 2 and 6 take the two floats; offsets 26, 27 and 29 take the unit codes, and offset
    // 35 takes the lower line's choice. Rows chain further byteAt calls on the returned builder to
    // add flag bytes or to replace one of these before calling bytes().
    return FrameBuilder()
        .floatAt(2, upper)
        .floatAt(6, lower)
        .byteAt(26, unit::velocityMs)
        .byteAt(27, unit::flowCmm)
        .byteAt(29, unit::temperatureC)
        .byteAt(35, lowerLine);
}

} // namespace

class TestReadingText : public QObject
{
    Q_OBJECT
private slots:
    void readingText_data();
    void readingText();
    void announcedAtMostOnceASecondAndTheLastOneAlways();
    void nothingIsReadWhileNoAssistiveTechnologyListens();
};

void TestReadingText::readingText_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QByteArray>("frame"); // empty: no frame yet
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("area"); // of the last sample
    QTest::addColumn<QString>("expected");

    const QByteArray normal = display(6.5f, 21.5f).bytes();
    QTest::newRow("start-up look") << Edition::English << QByteArray() << false << ""
                                   << "Waiting for the meter";
    QTest::newRow("velocity and temperature") << Edition::English << normal << false << ""
                                              << "Velocity 6.5 m/s, temperature 21.5 °C";
    QTest::newRow("German") << Edition::German << normal << false << ""
                            << "Geschwindigkeit 6.5 m/s, Temperatur 21.5 °C";
    QTest::newRow("Turkish") << Edition::Turkish << normal << false << ""
                             << "Hız 6.5 m/s, sıcaklık 21.5 °C";
    QTest::newRow("flow on the lower line")
        << Edition::English << display(6.5f, 4.5f, 1).bytes() << false << ""
        << "Velocity 6.5 m/s, flow 4.5 CMM";
    QTest::newRow("flow with its area")
        << Edition::English << display(6.5f, 4.5f, 1).bytes() << false << "0.38"
        << "Velocity 6.5 m/s, flow 4.5 CMM, area 0.38 m²";
    QTest::newRow("no area with temperature") << Edition::English << normal << false << "0.38"
                                              << "Velocity 6.5 m/s, temperature 21.5 °C";
    // With flag::x10 set, the frame's 65.0 is expected to read as 6.5 m/s times 10, and the hold
    // and max flags append "held, maximum" after the lower value.
    QTest::newRow("multiplier, hold and maximum")
        << Edition::English
        << display(65.0f, 21.5f).byteAt(30, flag::hold).byteAt(31, flag::x10 | flag::max).bytes()
        << false << ""
        << "Velocity 6.5 m/s times 10, temperature 21.5 °C, held, maximum";
    // The lower value 21.25 is expected as 21.2, so it is spoken with one decimal. The average
    // flags make both lines temperatures in the unit byte 29 now holds.
    QTest::newRow("average of temperatures in F") << Edition::English
                                                  << display(21.5f, 21.25f)
                                                         .byteAt(29, unit::temperatureF)
                                                         .byteAt(32, flag::averageTemperature)
                                                         .byteAt(34, flag::average)
                                                         .bytes()
                                                  << false << ""
                                                  << "Average temperature 21.5 °F, 21.2 °F";
    QTest::newRow("off line") << Edition::English << normal << true << ""
                              << "Meter off line";
    QTest::newRow("off line, German") << Edition::German << normal << true << ""
                                      << "Messgerät nicht verbunden";
}

void TestReadingText::readingText()
{
    QFETCH(Edition, edition);
    QFETCH(QByteArray, frame);
    QFETCH(bool, offline);
    QFETCH(QString, area);
    QFETCH(QString, expected);

    // The model is given '.' as its decimal separator, which is why every expected number is
    // written with a point.
    model::DisplayModel model(QLatin1Char('.'));
    // An empty frame leaves the model as it starts up, which gives the waiting text.
    if (!frame.isEmpty())
        model.showFrame(meterlink::readingOf(meterlink::decodeMeterFrame(frame)));
    // showOffline comes after showFrame, and the off-line rows expect its text to replace the
    // reading entirely.
    if (offline)
        model.showOffline();
    QCOMPARE(meterReadingText(model, edition, area), expected);
}

// A reading that changes ten times a second is announced at most once a
// second, and the reading it settles on is announced in the end.
void TestReadingText::announcedAtMostOnceASecondAndTheLastOneAlways()
{
    int value = 0;
    // The reading function captures value by reference, so each announcement reports whatever
    // value holds when the text is made. The third function answers that assistive technology
    // listens.
    MeterLcd lcd([&value] { return QString::number(value); }, nullptr, [] { return true; });
    QElapsedTimer clock;
    clock.start();
    QList<qint64> at;
    QStringList names;
    connect(&lcd, &MeterLcd::announced, this, [&](const QString& reading) {
        at << clock.elapsed();
        names << reading;
    });

    // Twenty-five changes 100 ms apart take about 2.5 s, so a once-a-second limit leaves room for
    // only a few announcements.
    for (value = 1; value <= 25; ++value) {
        lcd.readingChanged();
        QTest::qWait(100);
    }
    // The loop leaves value at 26. Setting it back makes 25 the text that any pending announcement
    // reads.
    value = 25; // the reading the display settles on
    // Waiting one interval plus 200 ms lets a held-back announcement of the settled reading fire.
    QTest::qWait(MeterLcd::announceIntervalMs + 200);
    // The first change is announced with value 1 and the last with 25. At most two more fit
    // between them in about 2.5 s, hence the range of 2 to 4.
    QVERIFY2(at.size() >= 2 && at.size() <= 4, qPrintable(names.join(' ')));
    QCOMPARE(names.first(), QStringLiteral("1"));
    QCOMPARE(names.last(), QStringLiteral("25"));
    // Each gap may be up to 5 ms shorter than the interval, which absorbs timer granularity.
    for (qsizetype i = 1; i < at.size(); ++i)
        QVERIFY2(at[i] - at[i - 1] >= MeterLcd::announceIntervalMs - 5,
                 qPrintable(QStringLiteral("%1 ms apart").arg(at[i] - at[i - 1])));
}

// Without assistive technology a change costs a check: the reading is not even made.
void TestReadingText::nothingIsReadWhileNoAssistiveTechnologyListens()
{
    int made = 0;
    // The reading function counts its calls, and the third function says that nothing listens.
    MeterLcd lcd(
        [&made] {
            ++made;
            return QStringLiteral("reading");
        },
        nullptr, [] { return false; });
    for (int i = 0; i < 20; ++i)
        lcd.readingChanged();
    QSignalSpy announced(&lcd, &MeterLcd::announced);
    QTest::qWait(MeterLcd::announceIntervalMs + 200);
    // No call means the listener check happens before the text is made, not only when an
    // announcement would be sent.
    QCOMPARE(made, 0);
    QCOMPARE(announced.count(), 0);
}

QTEST_MAIN(TestReadingText)
#include "test_readingtext.moc"

/*
 * Checks the text the graph gives assistive technology in three editions, each with a given
 * decimal separator. The text is built from a filled store, the graph settings and a chosen view.
 * Every row fills the store with identical samples, so the last values are fixed and only the
 * view, channels, scale and language vary.
 */
#include "graphdescription.h"

#include "graphfixture.h"
#include "samplestore.h"

#include <QtTest>

using lang::Edition;

Q_DECLARE_METATYPE(lang::Edition)

class TestGraphDescription : public QObject
{
    Q_OBJECT
private slots:
    void description_data();
    void description();
};

void TestGraphDescription::description_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<int>("count");         // samples in the store
    QTest::addColumn<int>("position");      // scroll position; 0: following
    QTest::addColumn<QList<bool>>("shown"); // channels drawn
    QTest::addColumn<double>("fullScale");
    QTest::addColumn<QString>("expected");

    const QList<bool> all{true, true, true, true};
    // An empty store yields no view, so the text says nothing is drawn yet but still lists the
    // channels and the scale.
    QTest::newRow("nothing stored yet")
        << Edition::English << QChar('.') << 0 << 0 << all << 6000.0
        << "No samples drawn yet. Drawn: Velocity, Temperature, Flow, Area. "
           "Top of the scale: 6000.";
    QTest::newRow("first screen, temperature cleared")
        << Edition::English << QChar('.') << 50 << 0 << QList<bool>{true, false, true, true} << 10.0
        << "Samples 1 to 50 of 50, from t1 to t50. Drawn: Velocity, Flow, Area. "
           "Last values: Velocity 3.25 m/s, Flow 4.5 CMM, Area 0.12 m². Top of the scale: 10.";
    // Position 40 of 1000 samples is a held view starting at sample 820.
    QTest::newRow("held view, German, comma")
        << Edition::German << QChar(',') << 1000 << 40 << QList<bool>{false, true, false, false}
        << 1000.0
        << "Messwerte 820 bis 1000 von 1000, von t820 bis t1000. Gezeichnet: Temperatur. "
           "Letzte Werte: Temperatur 21,5 °C. Skalenende: 1000.";
    // This Turkish row uses a period, so the separator is passed apart from the edition. With no
    // channel shown, the last-values part is left out.
    QTest::newRow("no channel, Turkish")
        << Edition::Turkish << QChar('.') << 2 << 0 << QList<bool>{false, false, false, false}
        << 6000.0
        << "2 örnekten 1 ile 2 arası, t1 ile t2 arası. Hiçbir kanal çizilmiyor. "
           "Ölçek üstü: 6000.";
}

// What the graph tells assistive technology: the stretch in view and its
// times, the channels drawn with their last values in view, the scale.
void TestGraphDescription::description()
{
    QFETCH(Edition, edition);
    QFETCH(QChar, separator);
    QFETCH(int, count);
    QFETCH(int, position);
    QFETCH(QList<bool>, shown);
    QFETCH(double, fullScale);
    QFETCH(QString, expected);

    FixedClock clock;
    model::SampleStore store(clock);
    fillStore(store, clock, count, [](int) {
        return std::array<float, 4>{3.25f, 21.5f, 4.5f, 0.12f};
    });
    graph::GraphSettings settings;
    settings.fullScale = fullScale;
    for (int i = 0; i < 4; ++i)
        settings.channelShown[std::size_t(i)] = shown[i];
    // A position of 0 means following, so browsing is set only for positive positions.
    const auto view = graph::chooseView(count, position > 0, position);
    QCOMPARE(graph::graphDescription(store, settings, view, edition, separator), expected);
}

QTEST_GUILESS_MAIN(TestGraphDescription)
#include "tst_graphdescription.moc"

// The statistics of a stretch as the text copied for a spreadsheet.
#include "statisticstext.h"
#include "stretchstatistics.h"

#include <QtTest>

using lang::Edition;

Q_DECLARE_METATYPE(lang::Edition)

namespace {

// Three samples; the times known unless untimed, no sample at all if empty.
model::StretchStatistics figures(bool timed, bool empty = false)
{
    // first, last and gaps appear in none of the expected texts; only the counts, the figures and
    // the timed fields do.
    model::StretchStatistics statistics;
    statistics.first = 4;
    statistics.last = 6;
    if (!empty) {
        // Each channel's braces give, in order, the Samples, Minimum, Maximum, Mean and Standard
        // deviation cells, as the expected rows show: 3, 0.5, 6.25, 3.1, 1.2.
        statistics.channel[model::velocity] = {3, 0.5, 6.25, 3.1, 1.2};
        statistics.channel[model::temperature] = {3, 20.0, 21.5, 20.75, 0.75};
        statistics.channel[model::flow] = {3, -1.0, 2.0, 0.5, 1.5};
        statistics.channel[model::area] = {3, 0.38, 0.38, 0.38, 0.0};
    }
    // Untimed statistics leave durationSeconds and secondsNotCovered unset, and the text then
    // shows their rows with an empty cell after the tab.
    statistics.timed = timed;
    if (timed) {
        statistics.durationSeconds = 3600;
        statistics.gaps = 2;
        statistics.secondsNotCovered = 12;
    }
    return statistics;
}

} // namespace

class TestStatisticsText : public QObject
{
    Q_OBJECT
private slots:
    void textPastesAsATable_data();
    void textPastesAsATable();
};

void TestStatisticsText::textPastesAsATable_data()
{
    QTest::addColumn<model::StretchStatistics>("statistics");
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    // Cells are separated by tabs, and every row, the last included, ends in a newline; whole
    // figures such as 20 and -1 show no separator, and the separator column replaces the decimal
    // point.
    QTest::newRow("English, decimal point")
        << figures(true) << Edition::English << QChar(u'.')
        << QStringLiteral("Channel\tSamples\tMinimum\tMaximum\tMean\tStandard deviation\n"
                          "VELOCITY(m/s)\t3\t0.5\t6.25\t3.1\t1.2\n"
                          "TEMPERATURE(C)\t3\t20\t21.5\t20.75\t0.75\n"
                          "FLOW(CMM)\t3\t-1\t2\t0.5\t1.5\n"
                          "AREA(m2)\t3\t0.38\t0.38\t0.38\t0\n"
                          "Duration (s)\t3600\n"
                          "Seconds not covered\t12\n");
    QTest::newRow("German, decimal comma")
        << figures(true) << Edition::German << QChar(u',')
        << QStringLiteral(u"Kanal\tAnzahl\tMinimum\tMaximum\tMittelwert\tStandardabweichung\n"
                          u"Geschwindigkeit\t3\t0,5\t6,25\t3,1\t1,2\n"
                          u"Temperatur\t3\t20\t21,5\t20,75\t0,75\n"
                          u"Volumenstrom (CMM)\t3\t-1\t2\t0,5\t1,5\n"
                          u"Strömungsquerschnitt (m²)\t3\t0,38\t0,38\t0,38\t0\n"
                          u"Dauer (s)\t3600\n"
                          u"Sekunden ohne Messwerte\t12\n");
    QTest::newRow("Turkish, decimal comma, times unknown: empty cells")
        << figures(false) << Edition::Turkish << QChar(u',')
        << QStringLiteral(u"Kanal\tÖrnek sayısı\tEn düşük\tEn yüksek\tOrtalama\tStandart sapma\n"
                          u"HIZ (m/s)\t3\t0,5\t6,25\t3,1\t1,2\n"
                          u"SICAKLIK(C)\t3\t20\t21,5\t20,75\t0,75\n"
                          u"AKIŞ(CMM)\t3\t-1\t2\t0,5\t1,5\n"
                          u"ALAN(m2)\t3\t0,38\t0,38\t0,38\t0\n"
                          u"Süre (sn)\t\n"
                          u"Örneksiz saniye\t\n");
    // With no samples each channel row keeps its count of 0 and four empty cells, so every row has
    // as many tabs as the heading.
    QTest::newRow("no samples: counts 0, no figures")
        << figures(false, true) << Edition::English << QChar(u'.')
        << QStringLiteral("Channel\tSamples\tMinimum\tMaximum\tMean\tStandard deviation\n"
                          "VELOCITY(m/s)\t0\t\t\t\t\n"
                          "TEMPERATURE(C)\t0\t\t\t\t\n"
                          "FLOW(CMM)\t0\t\t\t\t\n"
                          "AREA(m2)\t0\t\t\t\t\n"
                          "Duration (s)\t\n"
                          "Seconds not covered\t\n");
}

void TestStatisticsText::textPastesAsATable()
{
    QFETCH(model::StretchStatistics, statistics);
    QFETCH(Edition, edition);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);
    // The code page is the same for every row; only the edition and the separator vary.
    const output::OutputFormat format{edition, output::CodePage::windows1252, separator};
    QCOMPARE(output::statisticsText(statistics, format), expected);
}

QTEST_GUILESS_MAIN(TestStatisticsText)
#include "test_statisticstext.moc"

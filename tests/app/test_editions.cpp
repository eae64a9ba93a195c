// What differs between the editions, checked in every edition from one build:
// each shows its own texts, and no caption is cut off.
#include "disksync.h"
#include "framebuilder.h"
#include "graphprinter.h"
#include "mainform.h"
#include "messageboxsink.h"
#include "meterprogram.h"
#include "opendialog.h"
#include "savedialog.h"
#include "testclock.h"
#include "texts.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

namespace {

// Answers every prompt of the window without showing anything: each question gets No, each save or
// open dialog returns an empty name, and printing reports failure, so no test waits on a modal
// prompt.
class Silent : public MessageSink,
               public YesNoQuestion,
               public output::SaveDialog,
               public output::OpenDialog,
               public graph::GraphPrinter
{
public:
    void showMessage(const QString&, const QString&) override {}
    Answer askYesNo(const QString&, const QString&) override { return Answer::no; }
    void setTitle(const QString&) override {}
    void setFilter(const QString&) override {}
    QString showSave() override { return QString(); }
    void setFilters(const QStringList&) override {}
    QString showOpen() override { return QString(); }
    bool printImage(const QImage&, QString*) override { return false; }
};

// The program's main window in an edition, not started (no recovery file, no
// port), with 300 samples recorded.
struct EditionWindow
{
    // The edition reaches the program only through the output format; the window is opened with
    // the same silent object for all three of its arguments.
    explicit EditionWindow(lang::Edition edition)
        : meter({clock,
                 output::OutputFormat{edition, output::CodePage::windows1252, QLatin1Char('.')},
                 QString(), silent, silent, disk}),
          form(&meter.openWindow(silent, silent, silent))
    {
        // With t = k / 30, t runs from 0 to about 10, so the first channel swings between 2 and 6
        // and the third between 40 and 80 over about one and a half periods.
        for (int k = 0; k < 300; ++k) {
            const float t = float(k) / 30.0f;
            const meterlink::MeterReading reading =
                FrameBuilder()
                    .channels(4.0f + 2.0f * std::sin(t), 22.0f, 60.0f + 20.0f * std::cos(t), 0.38f)
                    .byteAt(26, 0x81)
                    .byteAt(29, 0x81)
                    .reading();
            // Each frame goes straight into the recording, with no port in between.
            meter.recording().takeFrame(reading);
        }
    }
    // These are declared before meter so they are built before it and destroyed after it, since
    // meter is given them in its constructor.
    TestClock clock;
    Silent silent;
    output::SystemDiskSync disk;
    MeterProgram meter;
    MainForm* form;
};

} // namespace

// Lets lang::Edition be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(lang::Edition)

class TestEditions : public QObject
{
    Q_OBJECT
private slots:
    void editions_data();
    // Both tests share the rows of editions_data, so each runs once per edition.
    void noCaptionIsCutOff_data() { editions_data(); }
    void noCaptionIsCutOff();
    void eachEditionShowsItsOwnTexts_data() { editions_data(); }
    void eachEditionShowsItsOwnTexts();
};

void TestEditions::editions_data()
{
    QTest::addColumn<lang::Edition>("edition");
    // Each row is named after its edition, so a failure names the edition it happened in.
    for (lang::Edition edition : lang::allEditions)
        QTest::newRow(lang::editionName(edition)) << edition;
}

void TestEditions::noCaptionIsCutOff()
{
    QFETCH(lang::Edition, edition);
    EditionWindow window(edition);
    window.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.form));
    // Keeps a picture of the form for each edition, named after the edition in lower case.
    window.form->grab().save(QStringLiteral(METER_ARTIFACTS_DIR "/mainform-%1.png")
                                 .arg(QString::fromLatin1(lang::editionName(edition)).toLower()));
    int checked = 0;
    QStringList cut;
    for (QLabel* label : window.form->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().trimmed().isEmpty())
            continue;
        // What the label needs to show its whole text, as the toolkit measures it.
        const QSize needed = label->sizeHint();
        // The width must fit exactly, while the height may fall short by one pixel.
        if (needed.width() > label->width() || needed.height() > label->height() + 1)
            cut << QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                       .arg(label->objectName(), label->text())
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(label->width())
                       .arg(label->height());
        ++checked;
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // Makes sure the check covered the real form: more than 20 visible labels with text.
    QVERIFY(checked > 20);
    for (QCheckBox* box : window.form->findChildren<QCheckBox*>())
        QVERIFY(box->sizeHint().width() <= box->width() || box->text().isEmpty());
}

void TestEditions::eachEditionShowsItsOwnTexts()
{
    QFETCH(lang::Edition, edition);
    EditionWindow window(edition);
    QStringList shown;
    for (QLabel* label : window.form->findChildren<QLabel*>())
        shown << label->text();
    for (lang::TextId id : {lang::TXT_GRAPH_RANGE, lang::TXT_GRAPH_COUNT, lang::TXT_STATUS_MAXIMUM,
                            lang::TXT_STATUS_UNIT}) {
        // On failure, the message names the text id that was missing.
        QVERIFY2(shown.contains(lang::text(id, edition)), lang::textIdName(id));
    }
    // The window title is the same in every edition.
    QCOMPARE(window.form->windowTitle(), QStringLiteral("METER"));
}

QTEST_MAIN(TestEditions)
#include "test_editions.moc"

/*
 * Qt Test suite for the TableShow panel. It checks the panel's fixed layout (the LCD labels inside
 * Picture1 and the key pictures over the drawn keys) and that every label mirrors the caption and
 * visibility of a DisplayModel. It checks that a click or a Space, Return or Enter press hands
 * exactly one key code to the KeyOutput callback. Two tests go through a SimulatedMeter on a real
 * serial link, so the meter's key log and its later frames are checked as well. ShownPanel follows
 * each model change with refresh(), and the rendering tests save PNGs into METER_ARTIFACTS_DIR.
 */
#include "keypicture.h"
#include "meterlink.h"
#include "recording.h"
#include "samplestore.h"
#include "simulatedmeter.h"
#include "systemserialcontrol.h"
#include "tableshow.h"
#include "testclock.h"
#include "texts.h"

#include <QDir>
#include <QLabel>
#include <QtTest>

#include <memory>

using meterlink::MeterFrame;
using model::DisplayLabel;

namespace {

// The panel over a display model of its own, kept current as the recording
// keeps its one.
struct ShownPanel
{
    // display is declared before panel, so it is built first and already exists when the panel's
    // constructor receives it. The separator goes to the model, and an empty KeyOutput is the
    // default.
    explicit ShownPanel(QChar separator = QLatin1Char('.'), TableShow::KeyOutput keys = {})
        : display(separator), panel(display, std::move(keys))
    {
    }
    // The model is updated first and the panel refreshed after it, so the labels read what the
    // model now holds.
    void showFrame(const MeterFrame& frame)
    {
        display.showFrame(meterlink::readingOf(frame));
        panel.refresh();
    }
    void showOffline()
    {
        display.showOffline();
        panel.refresh();
    }
    model::DisplayModel display;
    TableShow panel;
};

// Labels are found by the object name displayLabelName gives, so a label without that name comes
// back null.
QLabel* labelOf(const TableShow& panel, DisplayLabel which)
{
    return panel.findChild<QLabel*>(QString::fromLatin1(model::displayLabelName(which)));
}

KeyPicture* keyOf(const TableShow& panel, const QString& name)
{
    return panel.findChild<KeyPicture*>(name);
}

// On a missing picture, QVERIFY2 records the failure and returns from this helper only; the
// calling test keeps running.
void click(const TableShow& panel, const QString& name)
{
    KeyPicture* key = keyOf(panel, name);
    QVERIFY2(key, qPrintable(name));
    QTest::mouseClick(key, Qt::LeftButton);
}

// The image format follows the .png extension of fileName, and a failed save fails the test with
// the path.
void savePicture(QWidget& widget, const QString& fileName)
{
    const QString path = QDir(QStringLiteral(METER_ARTIFACTS_DIR)).filePath(fileName);
    QVERIFY2(widget.grab().save(path), qPrintable(path));
}

// Ties a key picture's object name to the code it must send and to the name the simulated meter
// writes in its key log.
struct KeyRow
{
    const char* picture;
    std::uint8_t code;
    const char* logName;
};
const KeyRow keyRows[] = {
    {"Image3", meterlink::key::setup, "SETUP"},
    {"Image5", meterlink::key::unitUp, "UNIT-UP"},
    {"Image6", meterlink::key::unitDown, "UNIT-DOWN"},
    {"Image1", meterlink::key::holdZero, "HOLD/ZERO"},
    {"Image2", meterlink::key::flowTemp, "FLOW/TEMP"},
    {"Image7", meterlink::key::power, "POWER"},
};

// The code is written as two uppercase hex digits. For example, 0x0A becomes "a", then "A", then
// "0A", giving "key 0A UNIT-UP"; 0x09 is padded to "09".
QByteArray logLine(const KeyRow& row)
{
    return QByteArrayLiteral("key ") +
           QByteArray::number(row.code, 16).toUpper().rightJustified(2, '0') + ' ' + row.logName;
}

} // namespace

class TestTableShow : public QObject
{
    Q_OBJECT
private slots:
    void labelsSitInTheLcdArea_data();
    void labelsSitInTheLcdArea();
    void keyPicturesSitOverTheirKeys_data();
    void keyPicturesSitOverTheirKeys();
    void panelShowsTheModel();
    void keysAreNamedAndPressedByKeyboard_data();
    void keysAreNamedAndPressedByKeyboard();
    void clickWritesOnlyItsCommand();
    void clicksReachTheMeterAsWholeCommands();
    void meterReactionShowsInFollowingFrames();
    void renderings();
};

void TestTableShow::labelsSitInTheLcdArea_data()
{
    // Each row gives a label, its top-left in Picture1's coordinates and its caption on a panel
    // that has been shown no frame.
    QTest::addColumn<int>("label");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QString>("caption");
    // Twips relative to Picture1, divided by 15.
    QTest::newRow("FIRSTLABEL") << int(DisplayLabel::FIRSTLABEL) << QPoint(0, 16) << "-0.000";
    QTest::newRow("SECONDLABEL") << int(DisplayLabel::SECONDLABEL) << QPoint(0, 88) << "-0.000";
    QTest::newRow("Label_VEL") << int(DisplayLabel::Label_VEL) << QPoint(2, 3) << "VEL";
    QTest::newRow("Label_HOLD") << int(DisplayLabel::Label_HOLD) << QPoint(40, 3) << "HOLD";
    QTest::newRow("Label_VEL_UNIT")
        << int(DisplayLabel::Label_VEL_UNIT) << QPoint(48, 48) << "km/h";
    QTest::newRow("Label_X") << int(DisplayLabel::Label_X) << QPoint(96, 48) << "X10";
    QTest::newRow("Label_FUN") << int(DisplayLabel::Label_FUN) << QPoint(2, 72) << "TEMP";
    QTest::newRow("Label_TEMP_UNIT")
        << int(DisplayLabel::Label_TEMP_UNIT) << QPoint(106, 88) << "C";
    QTest::newRow("Label_FLOW_UNIT")
        << int(DisplayLabel::Label_FLOW_UNIT) << QPoint(95, 113) << "CFM";
    QTest::newRow("Label_MAXMIN") << int(DisplayLabel::Label_MAXMIN) << QPoint(8, 128) << "MAX";
    QTest::newRow("Label_MEAN") << int(DisplayLabel::Label_MEAN) << QPoint(40, 128) << "*MEAN";
    QTest::newRow("Label_XX") << int(DisplayLabel::Label_XX) << QPoint(97, 128) << "X10";
}

void TestTableShow::labelsSitInTheLcdArea()
{
    QFETCH(int, label);
    QFETCH(QPoint, topLeft);
    QFETCH(QString, caption);

    // The '.' separator is what makes the idle reading captions "-0.000".
    ShownPanel view(QLatin1Char('.'));
    TableShow& panel = view.panel;
    panel.show();
    QCOMPARE(panel.objectName(), QStringLiteral("tableshow"));
    // The panel is 194 by 479, and Picture1 sits at (40, 36) within it; the label positions below
    // are measured from Picture1, not from the panel.
    QCOMPARE(panel.size(), QSize(194, 479));
    auto* lcd = panel.findChild<QWidget*>(QStringLiteral("Picture1"));
    QVERIFY(lcd);
    QCOMPARE(lcd->pos(), QPoint(40, 36));
    QCOMPARE(lcd->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));

    QLabel* shown = labelOf(panel, DisplayLabel(label));
    QVERIFY(shown);
    QCOMPARE(shown->parentWidget(), lcd);
    QCOMPARE(shown->pos(), topLeft);
    // The label's geometry is in Picture1's coordinates, so it is compared with lcd->rect(), whose
    // origin is (0, 0).
    QVERIFY(lcd->rect().contains(shown->geometry()));
    QCOMPARE(shown->text(), caption);
    // isVisible() only holds because the panel was shown above.
    QVERIFY(shown->isVisible());
    // The caption fits its label: nothing of it is cut off.
    QVERIFY2(shown->fontMetrics().horizontalAdvance(caption) <= shown->width(),
             qPrintable(caption));
}

void TestTableShow::keyPicturesSitOverTheirKeys_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<int>("code");
    QTest::newRow("Setup") << "Image3" << QPoint(40, 203) << 0x09;
    QTest::newRow("Unit up") << "Image5" << QPoint(83, 206) << 0x0A;
    QTest::newRow("Unit down") << "Image6" << QPoint(83, 245) << 0x0B;
    QTest::newRow("HOLD / ZERO") << "Image1" << QPoint(114, 338) << 0x05;
    QTest::newRow("FLOW / TEMP") << "Image2" << QPoint(84, 376) << 0x06;
    QTest::newRow("power") << "Image7" << QPoint(127, 415) << 0x0D;
}

void TestTableShow::keyPicturesSitOverTheirKeys()
{
    QFETCH(QString, picture);
    QFETCH(QPoint, topLeft);
    QFETCH(int, code);

    ShownPanel view(QLatin1Char('.'));
    TableShow& panel = view.panel;
    panel.show();
    KeyPicture* key = keyOf(panel, picture);
    QVERIFY(key);
    QCOMPARE(key->pos(), topLeft);
    QCOMPARE(int(key->keyCode()), code);
    // The pointer is built from a pixmap; renderings() saves that pixmap.
    QCOMPARE(key->cursor().shape(), Qt::BitmapCursor);
    // The drawn key under the picture differs from the plain face plate around it.
    const QImage image = panel.grab().toImage();
    // The face plate is sampled 4 pixels left of the picture's top edge. For Image3 at (40, 203),
    // that compares the key centre with the pixel at (36, 203).
    const QColor keyCentre = image.pixelColor(key->geometry().center());
    const QColor facePlate = image.pixelColor(key->geometry().left() - 4, key->geometry().top());
    QVERIFY2(keyCentre != facePlate, qPrintable(keyCentre.name()));
}

void TestTableShow::panelShowsTheModel()
{
    // With ',' as separator, a reading of 0.5 must show as "0,5".
    ShownPanel view(QLatin1Char(','));
    TableShow& panel = view.panel;
    panel.show();
    MeterFrame frame;
    frame.velocityUnit = meterlink::unit::velocityMs;
    frame.temperatureUnit = meterlink::unit::temperatureC;
    frame.firstReading = 0.5f;
    frame.secondReading = 21.56f;
    frame.holdFlags = meterlink::flag::hold;
    view.showFrame(frame);

    // Every label is compared with the model, not only the ones this frame sets.
    for (int i = 0; i < model::displayLabelCount; ++i) {
        const auto which = DisplayLabel(i);
        QLabel* shown = labelOf(panel, which);
        QCOMPARE(shown->text(), view.display.caption(which));
        QCOMPARE(shown->isVisible(), view.display.isVisible(which));
    }
    QCOMPARE(labelOf(panel, DisplayLabel::FIRSTLABEL)->text(), QStringLiteral("0,5"));
    QVERIFY(!labelOf(panel, DisplayLabel::Label_MEAN)->isVisible());

    // Going offline replaces both readings with "OFF" and "LINE".
    view.showOffline();
    QCOMPARE(labelOf(panel, DisplayLabel::FIRSTLABEL)->text(), QStringLiteral("OFF"));
    QCOMPARE(labelOf(panel, DisplayLabel::SECONDLABEL)->text(), QStringLiteral("LINE"));
}

void TestTableShow::keysAreNamedAndPressedByKeyboard_data()
{
    QTest::addColumn<QString>("picture");
    // TextId is carried as an int and cast back before lang::text looks it up.
    QTest::addColumn<int>("name"); // lang::TextId
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("code");
    QTest::newRow("Setup, Return")
        << "Image3" << int(lang::TXT_ACC_KEY_SETUP) << int(Qt::Key_Return) << 0x09;
    QTest::newRow("Unit up, Space")
        << "Image5" << int(lang::TXT_ACC_KEY_UNIT_UP) << int(Qt::Key_Space) << 0x0A;
    QTest::newRow("Unit down, Enter")
        << "Image6" << int(lang::TXT_ACC_KEY_UNIT_DOWN) << int(Qt::Key_Enter) << 0x0B;
    QTest::newRow("HOLD / ZERO, Space")
        << "Image1" << int(lang::TXT_ACC_KEY_HOLD_ZERO) << int(Qt::Key_Space) << 0x05;
    QTest::newRow("FLOW / TEMP, Return")
        << "Image2" << int(lang::TXT_ACC_KEY_FLOW_TEMP) << int(Qt::Key_Return) << 0x06;
    QTest::newRow("power, Space") << "Image7" << int(lang::TXT_ACC_KEY_POWER) << int(Qt::Key_Space)
                                  << 0x0D;
}

// Each key picture is a button that Tab reaches, named by what it does; Space
// or Return on it sends its command as a click does.
void TestTableShow::keysAreNamedAndPressedByKeyboard()
{
    QFETCH(QString, picture);
    QFETCH(int, name);
    QFETCH(int, key);
    QFETCH(int, code);
    QList<std::uint8_t> written;
    // The KeyOutput collects every code the panel writes, in order.
    ShownPanel view(QLatin1Char('.'), [&written](std::uint8_t sent) { written << sent; });
    view.panel.show();
    KeyPicture* keyPicture = keyOf(view.panel, picture);
    QCOMPARE(keyPicture->accessibleName(), lang::text(lang::TextId(name)));
    // TabFocus means the picture is reached by Tab; the test then gives it focus directly.
    QCOMPARE(keyPicture->focusPolicy(), Qt::TabFocus);
    keyPicture->setFocus(Qt::TabFocusReason);
    QTest::keyClick(keyPicture, Qt::Key(key));
    // One key press must write exactly one code, the same one a click sends.
    QCOMPARE(written, QList<std::uint8_t>{std::uint8_t(code)});
}

void TestTableShow::clickWritesOnlyItsCommand()
{
    QList<std::uint8_t> written;
    ShownPanel view(QLatin1Char('.'), [&written](std::uint8_t code) { written << code; });
    TableShow& panel = view.panel;
    panel.show();
    // The model is put offline first so the check below can see that a click leaves the display as
    // the model left it.
    view.showOffline();
    for (const KeyRow& row : keyRows) {
        written.clear();
        click(panel, QString::fromLatin1(row.picture));
        QCOMPARE(written, QList<std::uint8_t>{row.code});
        QCOMPARE(view.display.caption(DisplayLabel::FIRSTLABEL), QStringLiteral("OFF"));
    }
    // The meter's other keys have no picture: a click there sends nothing.
    written.clear();
    // These points lie on the panel itself, where keys are drawn but no picture covers them.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(144, 218)); // Enter
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(58, 260));  // MEAN
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(144, 260)); // MAX / MIN
    QVERIFY(written.isEmpty());
}

void TestTableShow::clicksReachTheMeterAsWholeCommands()
{
    // The meter is started with no arguments; an empty port name means it did not start.
    SimulatedMeter meter({});
    QVERIFY2(!meter.portName().isEmpty(), "the simulated meter did not start");
    meterlink::MeterLink link(meterlink::makeSystemSerialControl());
    // On failure, the port's error string is reported.
    QVERIFY2(link.start(meter.portName()), qPrintable(link.port().errorString()));
    ShownPanel view(QLatin1Char('.'), [&link](std::uint8_t code) { link.sendKey(code); });
    TableShow& panel = view.panel;
    panel.show();

    QList<QByteArray> expected;
    for (const KeyRow& row : keyRows) {
        click(panel, QString::fromLatin1(row.picture));
        expected << logLine(row);
        // QTRY_COMPARE polls until the log holds one line per click, in click order.
        QTRY_COMPARE(meter.keyLog(), expected);
    }

    // Two quick clicks: two whole commands, nothing in between.
    click(panel, QStringLiteral("Image5"));
    click(panel, QStringLiteral("Image5"));
    // keyRows[1] is the Image5 row, so both quick clicks must log as separate UNIT-UP lines.
    expected << logLine(keyRows[1]) << logLine(keyRows[1]);
    QTRY_COMPARE(meter.keyLog(), expected);
}

void TestTableShow::meterReactionShowsInFollowingFrames()
{
    // This meter is started with --interval-ms 200 so that frames keep arriving while the keys are
    // clicked.
    SimulatedMeter meter({QStringLiteral("--interval-ms"), QStringLiteral("200")});
    QVERIFY2(!meter.portName().isEmpty(), "the simulated meter did not start");
    meterlink::MeterLink link(meterlink::makeSystemSerialControl());
    // The store takes its times from TestClock and is initialised before the Recording is built
    // over it.
    TestClock clock;
    model::SampleStore store(clock);
    store.initialiseStore();
    model::Recording recording(store);
    // Frames flow from link.frameReceived to Recording::takeFrame, then from frameShown to
    // refresh, so the panel changes only after the recording has taken a frame.
    TableShow panel(recording.display(), [&link](std::uint8_t code) { link.sendKey(code); });
    QObject::connect(&link, &meterlink::MeterLink::frameReceived, &recording,
                     &model::Recording::takeFrame);
    QObject::connect(&recording, &model::Recording::frameShown, &panel, &TableShow::refresh);
    const auto frames = [&store] { return store.count(); };
    panel.show();
    // The link starts only after the connections exist, so every frame it receives goes through
    // the recording.
    QVERIFY2(link.start(meter.portName()), qPrintable(link.port().errorString()));

    QLabel* hold = labelOf(panel, DisplayLabel::Label_HOLD);
    QLabel* function = labelOf(panel, DisplayLabel::Label_FUN);
    // The first stored frame can take a while; up to 15 s is allowed before the idle state is
    // checked.
    QTRY_VERIFY_WITH_TIMEOUT(frames() > 0, 15000);
    QVERIFY(!hold->isVisible());
    QCOMPARE(function->text(), QStringLiteral("TEMP"));

    // Each click must come back as a change in later frames from the meter, so each check polls
    // with the same 15 s limit.
    click(panel, QStringLiteral("Image1"));
    QTRY_VERIFY_WITH_TIMEOUT(hold->isVisible(), 15000);
    click(panel, QStringLiteral("Image2"));
    QTRY_COMPARE_WITH_TIMEOUT(function->text(), QStringLiteral("FLOW"), 15000);
    // Switching to FLOW swaps the unit shown: the flow unit appears and the temperature unit
    // hides.
    QVERIFY(labelOf(panel, DisplayLabel::Label_FLOW_UNIT)->isVisible());
    QVERIFY(!labelOf(panel, DisplayLabel::Label_TEMP_UNIT)->isVisible());
    savePicture(panel, QStringLiteral("tableshow-live-hold-flow.png"));
    // The link is shut down while the meter and panel still exist.
    link.shutdown();
}

void TestTableShow::renderings()
{
    ShownPanel view(QLatin1Char('.'));
    TableShow& panel = view.panel;
    panel.show();
    savePicture(panel, QStringLiteral("tableshow.png"));
    // The cursor pixmap from the bitmap cursor checked earlier is saved beside the panel pictures.
    const QPixmap pointer = keyOf(panel, QStringLiteral("Image1"))->cursor().pixmap();
    QVERIFY(pointer.save(QDir(QStringLiteral(METER_ARTIFACTS_DIR))
                             .filePath(QStringLiteral("tableshow-pointer.png"))));

    MeterFrame frame;
    // This frame sets average mode with average velocity, max and hold at once, so one picture
    // shows these indicators together.
    frame.modeFlags = meterlink::flag::average;
    frame.firstFlags = meterlink::flag::averageVelocity | meterlink::flag::max;
    frame.holdFlags = meterlink::flag::hold;
    frame.velocityUnit = meterlink::unit::velocityKmh;
    frame.firstReading = 18.73f;
    frame.secondReading = 16.05f;
    view.showFrame(frame);
    savePicture(panel, QStringLiteral("tableshow-average-hold.png"));

    // The frame is reset so no flag from the average frame carries over.
    frame = MeterFrame();
    frame.velocityUnit = meterlink::unit::velocityFtMin;
    frame.flowUnit = meterlink::unit::flowCfm;
    frame.secondLineSelect = 1;
    frame.firstReading = 12345.0f;
    frame.firstFlags = meterlink::flag::x10;
    frame.secondReading = 2000.5f;
    view.showFrame(frame);
    // Going offline after a frame full of values shows the offline captions replacing real
    // readings.
    view.showOffline();
    savePicture(panel, QStringLiteral("tableshow-offline.png"));
}

QTEST_MAIN(TestTableShow)
#include "test_tableshow.moc"

/*
 * Tests the status panel. Panel bundles a test clock, a sample store, a StatusModel and a
 * StatusFrm over them. Each sample goes first into the store, then into the model's extremes, then
 * onto the panel; the fields only show new extremes in that order. Widgets are found by object
 * name: Text1..Text12 for the fields, Label5..Label14 for captions and clock, Check1..Check4 for
 * the channel boxes and Timer1 for the clock timer. The tests check field texts, accessibility,
 * click routing, repaints, per-edition layout and the notice label. Some also save rendered images
 * to the artifacts directory.
 */
#include "statusfrm.h"

#include "framebuilder.h"
#include "paintrecorder.h"
#include "samplestore.h"
#include "testclock.h"
#include "texts.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <array>
#include <memory>

using lang::Edition;
using Channels = std::array<float, 4>; // velocity, temperature, flow, area
using Samples = QList<Channels>;

// Samples and Edition must be known to the meta-type system to serve as data-table columns.
Q_DECLARE_METATYPE(Samples)
Q_DECLARE_METATYPE(lang::Edition)

namespace {

// Counts the mouse presses that reach the panel itself.
class PressCounter : public QObject
{
public:
    // eventFilter only counts and returns false, so the press still reaches the panel as it would
    // without the filter.
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

// A store, the graph settings and a status panel over them.
struct Panel
{
    // Members are built in declaration order (clock, store, status, frm), so the clock exists
    // before the store and the panel receive it. Each channelToggled is recorded as "channel
    // shown", with shown written as 0 or 1.
    explicit Panel(Edition edition = Edition::English, QChar separator = QLatin1Char('.'))
        : store(clock), status(separator), frm(std::make_unique<StatusFrm>(status, clock, edition))
    {
        QObject::connect(frm.get(), &StatusFrm::channelToggled, frm.get(),
                         [this](int channel, bool shown) {
                             toggles << QStringLiteral("%1 %2").arg(channel).arg(shown);
                         });
    }

    // A sample appended, as the recording follows it.
    void append(const Channels& c)
    {
        // FrameBuilder turns the four values into a frame whose reading's channels go to the
        // store. The model then recomputes its extremes from the whole store, and the panel copies
        // them into its fields.
        store.appendSample(FrameBuilder().channels(c[0], c[1], c[2], c[3]).reading().channels);
        status.showExtremes(store);
        frm->showExtremes();
    }

    // Aborts the run with qFatal instead of returning null, so a renamed widget fails with its
    // name rather than a null dereference.
    template <typename T> T* child(const QString& name) const
    {
        T* found = frm->findChild<T*>(name);
        if (!found)
            qFatal("no child %s", qPrintable(name));
        return found;
    }
    QString field(int n) const { return child<QLineEdit>(QStringLiteral("Text%1").arg(n))->text(); }
    // Text1 to Text12 in number order: the four maxima, then the four minima, then the four units.
    QStringList fields() const
    {
        QStringList texts;
        for (int n = 1; n <= model::StatusModel::fieldCount; ++n)
            texts << field(n);
        return texts;
    }

    TestClock clock;
    model::SampleStore store;
    model::StatusModel status;
    std::unique_ptr<StatusFrm> frm;
    QStringList toggles; // "channel shown" per check box click
};

// Before any sample every field reads "0", the unit fields included.
const QStringList allZero(model::StatusModel::fieldCount, QStringLiteral("0"));

} // namespace

class TestStatusFrm : public QObject
{
    Q_OBJECT
private slots:
    void extremes_data();
    void extremes();
    void fieldsAreReadOnlyAndNamedByRowAndColumn_data();
    void fieldsAreReadOnlyAndNamedByRowAndColumn();
    void captionTogglesItsBox_data();
    void captionTogglesItsBox();
    void onlyFieldsWhoseTextChangesRepaint_data();
    void onlyFieldsWhoseTextChangesRepaint();
    void checkBoxTellsItsChannel_data();
    void checkBoxTellsItsChannel();
    void clockTicksWithoutMeterAndFieldsStayZero();
    void captionsPerEdition_data();
    void captionsPerEdition();
    void onlyBackgroundPressesReachThePanel_data();
    void onlyBackgroundPressesReachThePanel();
    void noticesShowAndFit_data();
    void noticesShowAndFit();
    void renderEditions();
};

void TestStatusFrm::extremes_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<Samples>("samples");
    QTest::addColumn<QStringList>("expected"); // Text1..Text12

    const QStringList units{"m/s", "C", "CMM", "m2"};
    QTest::newRow("before the first sample every field is 0") << QChar('.') << Samples{} << allZero;
    QTest::newRow("first sample is both maximum and minimum")
        << QChar('.') << Samples{{3.2f, 21.5f, 4.5f, 0.12f}}
        << (QStringList{"3.2", "21.5", "4.5", "0.12", "3.2", "21.5", "4.5", "0.12"} + units);
    // A first velocity above 25 is not taken as a maximum, so the maximum stays 0 while the
    // minimum takes 30.
    QTest::newRow("first velocity above 25 leaves the maximum at 0")
        << QChar('.') << Samples{{30.0f, 20.0f, 1.0f, 1.0f}}
        << (QStringList{"0", "20", "1", "1", "30", "20", "1", "1"} + units);
    // The second velocity, 12.5, is at most 25 and becomes the maximum; being below 30, it is also
    // the new minimum. Temperature ends at 22/20 and flow at 1/0.5.
    QTest::newRow("a later velocity up to 25 becomes the maximum")
        << QChar('.') << Samples{{30.0f, 20.0f, 1.0f, 1.0f}, {12.5f, 22.0f, 0.5f, 1.0f}}
        << (QStringList{"12.5", "22", "1", "1", "12.5", "20", "0.5", "1"} + units);
    // With ',' as separator every decimal point becomes a comma, and values below 1 keep their
    // leading zero.
    QTest::newRow("leading zero and the user's comma")
        << QChar(',') << Samples{{0.28f, 15.5f, 0.289f, 0.5f}}
        << (QStringList{"0,28", "15,5", "0,289", "0,5", "0,28", "15,5", "0,289", "0,5"} + units);
}

void TestStatusFrm::extremes()
{
    QFETCH(QChar, separator);
    QFETCH(Samples, samples);
    QFETCH(QStringList, expected);

    Panel panel(Edition::English, separator);
    for (const Channels& c : samples)
        panel.append(c);
    QCOMPARE(panel.fields(), expected);
}

void TestStatusFrm::fieldsAreReadOnlyAndNamedByRowAndColumn_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::newRow("English velocity maximum") << Edition::English << "Text1"
                                              << "Velocity maximum";
    QTest::newRow("English area unit") << Edition::English << "Text12"
                                       << "Area unit";
    QTest::newRow("German temperature minimum") << Edition::German << "Text6"
                                                << "Temperatur Minimum";
    QTest::newRow("Turkish flow maximum") << Edition::Turkish << "Text3"
                                          << "Akış, en yüksek";
}

// The fields show the extremes; typing into them is refused, yet they take
// the focus by keyboard so that they can be read out.
void TestStatusFrm::fieldsAreReadOnlyAndNamedByRowAndColumn()
{
    QFETCH(Edition, edition);
    QFETCH(QString, field);
    QFETCH(QString, name);

    Panel panel(edition);
    panel.append({3.2f, 21.5f, 4.5f, 0.12f});
    auto* text = panel.child<QLineEdit>(field);
    QVERIFY(text->isReadOnly());
    QVERIFY(text->focusPolicy() & Qt::TabFocus);
    QCOMPARE(text->accessibleName(), name);
    const QString shown = text->text();
    // With the whole text selected, a field that took typing would be replaced by "typed"; the
    // read-only one keeps its text.
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("typed"));
    QCOMPARE(text->text(), shown);
}

void TestStatusFrm::captionTogglesItsBox_data()
{
    QTest::addColumn<Edition>("edition");
    for (const Edition edition : lang::allEditions)
        QTest::newRow(lang::editionName(edition)) << edition;
}

// A click on a row's caption does what a click on its check box does; the
// caption names the box for assistive technology.
void TestStatusFrm::captionTogglesItsBox()
{
    QFETCH(Edition, edition);
    Panel panel(edition);
    panel.frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.frm.get()));
    // Captions are Label8 to Label11 for rows 0 to 3, so Label9 is the temperature row. Its box,
    // Check2, reports channel 1.
    auto* caption = panel.child<QLabel>(QStringLiteral("Label9"));
    auto* check = panel.child<QCheckBox>(QStringLiteral("Check2"));
    QCOMPARE(caption->buddy(), check);
    QCOMPARE(check->accessibleName(), lang::text(lang::TXT_ACC_TEMPERATURE, edition));

    // The boxes start checked. A left click unchecks, a right click does nothing, and another left
    // click checks again, which gives exactly the two toggles "1 0" and "1 1".
    QTest::mouseClick(caption, Qt::LeftButton, {}, caption->rect().center());
    QVERIFY(!check->isChecked());
    QTest::mouseClick(caption, Qt::RightButton, {}, caption->rect().center());
    QVERIFY(!check->isChecked());
    QTest::mouseClick(caption, Qt::LeftButton, {}, caption->rect().center());
    QVERIFY(check->isChecked());
    QCOMPARE(panel.toggles, (QStringList{"1 0", "1 1"}));
}

void TestStatusFrm::onlyFieldsWhoseTextChangesRepaint_data()
{
    using model::StatusColumn;
    // Maps a column and channel to the field's object name through the model's own numbering.
    const auto field = [](StatusColumn column, model::Channel channel) {
        return QStringLiteral("Text%1").arg(model::StatusModel::fieldNumber(column, channel));
    };
    QTest::addColumn<Channels>("next");
    QTest::addColumn<bool>("cursorMoved"); // in Text1, as a click into it leaves it
    QTest::addColumn<QStringList>("repainted");
    // After {3.2, 21.5, 4.5, 0.12} and {3.0, 22.0, 4.5, 0.12}.
    QTest::newRow("the same sample again")
        << Channels{3.0f, 22.0f, 4.5f, 0.12f} << false << QStringList{};
    QTest::newRow("the same sample, cursor moved in a field")
        << Channels{3.0f, 22.0f, 4.5f, 0.12f} << true << QStringList{};
    // Values between the extremes reached so far change no text, so even with the cursor moved
    // nothing is repainted.
    QTest::newRow("values between the extremes")
        << Channels{3.1f, 21.7f, 4.5f, 0.12f} << true << QStringList{};
    QTest::newRow("a new velocity maximum")
        << Channels{3.5f, 21.7f, 4.5f, 0.12f} << false
        << QStringList{field(StatusColumn::maximum, model::velocity)};
    // 4.75 exceeds the flow maximum of 4.5 and 20.0 falls below the temperature minimum of 21.5;
    // velocity 3.1 lies between 3.0 and 3.2.
    QTest::newRow("a new temperature minimum and flow maximum")
        << Channels{3.1f, 20.0f, 4.75f, 0.12f} << true
        << QStringList{field(StatusColumn::maximum, model::flow),
                       field(StatusColumn::minimum, model::temperature)};
}

void TestStatusFrm::onlyFieldsWhoseTextChangesRepaint()
{
    QFETCH(Channels, next);
    QFETCH(bool, cursorMoved);
    QFETCH(QStringList, repainted);
    Panel panel;
    panel.frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.frm.get()));
    panel.append({3.2f, 21.5f, 4.5f, 0.12f});
    panel.append({3.0f, 22.0f, 4.5f, 0.12f});
    if (cursorMoved)
        panel.child<QLineEdit>(QStringLiteral("Text1"))->setCursorPosition(1);
    // Called before the recorder watches, so the paints caused by the first two samples and the
    // cursor move are not counted. Only what next changes is seen after the second call.
    repaintChanged();
    PaintRecorder recorder;
    recorder.watchAll<QLineEdit>(panel.frm.get());

    panel.append(next);
    repaintChanged();
    QStringList expected = repainted;
    // The expected names are sorted before the comparison, so a row may list them in any order.
    expected.sort();
    QCOMPARE(recorder.painted(), expected);
}

void TestStatusFrm::checkBoxTellsItsChannel_data()
{
    QTest::addColumn<int>("k");
    QTest::newRow("Check1 velocity") << 1;
    QTest::newRow("Check2 temperature") << 2;
    QTest::newRow("Check3 flow") << 3;
    QTest::newRow("Check4 area") << 4;
}

void TestStatusFrm::checkBoxTellsItsChannel()
{
    QFETCH(int, k);
    Panel panel;
    auto* check = panel.child<QCheckBox>(QStringLiteral("Check%1").arg(k));
    QVERIFY(check->isChecked());

    QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
    // Check k reports channel k - 1. The first click unchecks the box (shown 0) and the second
    // checks it again (shown 1).
    QCOMPARE(panel.toggles, QStringList{QStringLiteral("%1 0").arg(k - 1)});
    QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
    QCOMPARE(panel.toggles,
             (QStringList{QStringLiteral("%1 0").arg(k - 1), QStringLiteral("%1 1").arg(k - 1)}));
}

void TestStatusFrm::clockTicksWithoutMeterAndFieldsStayZero()
{
    Panel panel;
    auto* date = panel.child<QLabel>(QStringLiteral("Label6"));
    auto* time = panel.child<QLabel>(QStringLiteral("Label5"));
    const auto* timer = panel.child<QTimer>(QStringLiteral("Timer1"));
    // Timer1 runs at 1000 ms and the labels stay empty until its first tick. The 3000 ms wait
    // covers that tick; the date and time then come from TestClock.
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(date->text().isEmpty());
    QVERIFY(time->text().isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(date->text(), panel.clock.date, 3000);
    QCOMPARE(time->text(), panel.clock.time);
    // With no meter feeding samples, every field keeps its initial "0".
    QCOMPARE(panel.fields(), allZero);
}

void TestStatusFrm::captionsPerEdition_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<int>("checkLeft");          // px
    QTest::addColumn<int>("captionLeft");        // px
    QTest::addColumn<QList<QPoint>>("headings"); // Label12..Label14
    QTest::addColumn<QPoint>("date");
    QTest::addColumn<QPoint>("time");
    QTest::addColumn<Qt::Alignment>("timeAlignment");
    QTest::addColumn<bool>("italic");

    QTest::newRow("English") << Edition::English << 240 << 264
                             << QList<QPoint>{{408, 0}, {552, 0}, {696, 0}} << QPoint(48, 48)
                             << QPoint(24, 72) << Qt::Alignment(Qt::AlignHCenter) << false;
    QTest::newRow("German") << Edition::German << 200 << 224
                            << QList<QPoint>{{408, 0}, {552, 0}, {696, 0}} << QPoint(48, 48)
                            << QPoint(24, 72) << Qt::Alignment(Qt::AlignHCenter) << true;
    QTest::newRow("Turkish") << Edition::Turkish << 248 << 280
                             << QList<QPoint>{{400, 0}, {544, 0}, {696, 0}} << QPoint(64, 80)
                             << QPoint(64, 96) << Qt::Alignment(Qt::AlignLeft) << true;
}

void TestStatusFrm::captionsPerEdition()
{
    QFETCH(Edition, edition);
    QFETCH(int, checkLeft);
    QFETCH(int, captionLeft);
    QFETCH(QList<QPoint>, headings);
    QFETCH(QPoint, date);
    QFETCH(QPoint, time);
    QFETCH(Qt::Alignment, timeAlignment);
    QFETCH(bool, italic);

    Panel panel(edition);
    const std::array<lang::TextId, 4> rowTexts{lang::TXT_STATUS_VELOCITY,
                                               lang::TXT_STATUS_TEMPERATURE, lang::TXT_STATUS_FLOW,
                                               lang::TXT_STATUS_AREA};
    const std::array<QColor, 4> colours{QColor(255, 0, 0), QColor(0, 192, 0), QColor(0, 0, 255),
                                        QColor(0, 0, 0)};
    const std::array<lang::TextId, 3> headingTexts{lang::TXT_STATUS_MAXIMUM,
                                                   lang::TXT_STATUS_MINIMUM, lang::TXT_STATUS_UNIT};

    QList<QLabel*> captions;
    for (int row = 0; row < 4; ++row) {
        // Rows are 24 px apart, starting at 24: (360 + 360 × row) / 15 gives 24, 48, 72 and 96.
        // Each row's check box and caption share that top.
        const int top = (360 + 360 * row) / 15;
        const auto* check = panel.child<QCheckBox>(QStringLiteral("Check%1").arg(row + 1));
        QCOMPARE(check->pos(), QPoint(checkLeft, top));

        auto* caption = panel.child<QLabel>(QStringLiteral("Label%1").arg(row + 8));
        QCOMPARE(caption->text(), lang::text(rowTexts[std::size_t(row)], edition));
        QCOMPARE(caption->pos(), QPoint(captionLeft, top));
        QCOMPARE(caption->palette().color(QPalette::WindowText), colours[std::size_t(row)]);
        captions << caption;

        // The row's fields lie right of its caption, inside the panel, in column order.
        int right = caption->geometry().right();
        for (int column = 0; column < 3; ++column) {
            // The field number is 4 × column + row + 1. For the temperature row (1) in the minimum
            // column (1) that gives Text6.
            const auto* field =
                panel.child<QLineEdit>(QStringLiteral("Text%1").arg(4 * column + row + 1));
            QVERIFY2(field->x() > right, qPrintable(field->objectName()));
            QVERIFY(field->geometry().bottom() < StatusFrm::panelHeight);
            right = field->geometry().right();
        }
    }
    for (int column = 0; column < 3; ++column) {
        auto* heading = panel.child<QLabel>(QStringLiteral("Label%1").arg(column + 12));
        QCOMPARE(heading->text(), lang::text(headingTexts[std::size_t(column)], edition));
        QCOMPARE(heading->pos(), headings[column]);
        captions << heading;
    }
    QCOMPARE(panel.child<QLabel>(QStringLiteral("Label6"))->pos(), date);
    const auto* timeLabel = panel.child<QLabel>(QStringLiteral("Label5"));
    QCOMPARE(timeLabel->pos(), time);
    QCOMPARE(timeLabel->alignment() & Qt::AlignHorizontal_Mask, timeAlignment);

    for (const QLabel* caption : std::as_const(captions)) {
        const QFontMetrics metrics(caption->font());
        // Captions and headings must keep 11.25 pt. Each must also be wide enough for the text's
        // advance and for its ink's right edge, which an italic glyph can push past the advance,
        // and tall enough for a line.
        QCOMPARE(caption->font().pointSizeF(), 11.25);
        QCOMPARE(caption->font().italic(), italic);
        QVERIFY2(caption->width() >= metrics.horizontalAdvance(caption->text()) &&
                     caption->width() > metrics.boundingRect(caption->text()).right() &&
                     caption->height() >= metrics.height(),
                 qPrintable(caption->objectName() + " cut off: " + caption->text()));
    }
}

void TestStatusFrm::onlyBackgroundPressesReachThePanel_data()
{
    QTest::addColumn<QString>("target"); // empty: the panel's background
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("reachesPanel");

    QTest::newRow("background, left button") << QString() << Qt::LeftButton << true;
    QTest::newRow("background, right button") << QString() << Qt::RightButton << true;
    QTest::newRow("row caption") << "Label9" << Qt::RightButton << false;
    QTest::newRow("column heading") << "Label13" << Qt::RightButton << false;
    QTest::newRow("date label, blank") << "Label6" << Qt::LeftButton << false;
    QTest::newRow("time label, blank") << "Label5" << Qt::LeftButton << false;
    QTest::newRow("check box") << "Check3" << Qt::RightButton << false;
    QTest::newRow("field") << "Text7" << Qt::LeftButton << false;
}

void TestStatusFrm::onlyBackgroundPressesReachThePanel()
{
    QFETCH(QString, target);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, reachesPanel);

    Panel panel;
    panel.frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.frm.get()));
    PressCounter counter;
    panel.frm->installEventFilter(&counter);

    // An empty target presses the panel at (4, 4), inside its background; any other target is
    // pressed at its centre. The filter on the panel counts a press only when it is delivered to
    // the panel itself, so a child's press counts only if the child lets it pass up.
    QWidget* widget = target.isEmpty() ? panel.frm.get() : panel.child<QWidget>(target);
    const QPoint at = target.isEmpty() ? QPoint(4, 4) : widget->rect().center();
    QTest::mousePress(widget, button, {}, at);
    QTest::mouseRelease(widget, button, {}, at);
    QCOMPARE(counter.presses, reachesPanel ? 1 : 0);
    QVERIFY(panel.toggles.isEmpty());
}

void TestStatusFrm::noticesShowAndFit_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<bool>("storeFull");
    QTest::addColumn<bool>("unprotected");
    QTest::addColumn<bool>("diskBehind");
    QTest::addColumn<int>("unproven"); // frames not proven whole
    for (Edition edition : lang::allEditions) {
        const char* name = lang::editionName(edition);
        QTest::addRow("%s, store full", name) << edition << true << false << false << 0;
        QTest::addRow("%s, recording no longer protected", name)
            << edition << false << true << false << 0;
        QTest::addRow("%s, both", name) << edition << true << true << false << 0;
        QTest::addRow("%s, disk behind", name) << edition << false << false << true << 0;
        QTest::addRow("%s, disk behind, then all others", name)
            << edition << true << true << true << 0;
        QTest::addRow("%s, a frame not proven whole", name)
            << edition << false << false << false << 1;
        QTest::addRow("%s, frames not proven whole, store full", name)
            << edition << true << false << false << 12;
        QTest::addRow("%s, frames not proven whole and all others", name)
            << edition << true << true << true << 123456;
    }
}

// Each notice is told once; two share the notice's place and still fit; the
// disk's being behind gives way to the end of the protection.
void TestStatusFrm::noticesShowAndFit()
{
    QFETCH(Edition, edition);
    QFETCH(bool, storeFull);
    QFETCH(bool, unprotected);
    QFETCH(bool, diskBehind);
    QFETCH(int, unproven);
    Panel panel(edition);
    panel.frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.frm.get()));
    auto* notice = panel.child<QLabel>(QStringLiteral("LabelStoreFull"));
    // A count of zero with nothing else to tell leaves the notice hidden.
    panel.frm->showUnprovenFrames(0); // nothing to tell
    QVERIFY(!notice->isVisible());

    const QString reason = QStringLiteral("No space left on device");
    QStringList expected;
    if (diskBehind) {
        // Each notice is given twice; the expected text lists it once, which is how "told once" is
        // checked.
        panel.frm->showDiskBehind();
        panel.frm->showDiskBehind();
        // Told in vain once the recording is no longer kept on disk at all.
        if (!unprotected)
            expected << lang::text(lang::TXT_RECOVERY_BEHIND, edition);
    }
    if (unprotected) {
        panel.frm->showUnprotected(reason);
        panel.frm->showUnprotected(reason);
        expected << lang::text(lang::TXT_RECOVERY_UNPROTECTED, edition).arg(reason);
    }
    // The count of frames not proven whole goes up in place, below the others.
    if (unproven > 0)
        panel.frm->showUnprovenFrames(1);
    if (storeFull) {
        panel.frm->showStoreFull(model::SampleStore::capacity);
        // The expected text writes the store's capacity as 50000.
        expected << lang::text(lang::TXT_STORE_FULL, edition).arg(50000);
    }
    if (unproven > 0) {
        panel.frm->showUnprovenFrames(unproven);
        expected << lang::countedText(lang::TXT_UNPROVEN_FRAMES, lang::TXT_UNPROVEN_FRAMES_ONE,
                                      unproven, edition)
                        .arg(unproven);
    }
    QCOMPARE(notice->toolTip().isEmpty(), unproven == 0);
    if (unproven > 0)
        QCOMPARE(notice->toolTip(), lang::text(lang::TXT_UNPROVEN_FRAMES_TIP, edition));
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), expected.join(QLatin1Char('\n')));
    // The wrapped text fits when the height needed at the label's own width does not exceed the
    // height it has.
    QVERIFY(notice->heightForWidth(notice->width()) <= notice->height());
    QVERIFY(panel.frm->rect().contains(notice->geometry()));
    // No other visible child may overlap the notice, so the text may grow only into free space.
    for (const QWidget* other : panel.frm->findChildren<QWidget*>()) {
        if (other != notice && other->isVisible())
            QVERIFY2(!other->geometry().intersects(notice->geometry()),
                     qPrintable(other->objectName()));
    }
    // Images are saved for two cases only: store full with unprotected and the disk not behind,
    // and store full with unproven frames and still protected.
    if ((storeFull && unprotected && !diskBehind) || (storeFull && !unprotected && unproven)) {
        const QString name = QStringLiteral("statusfrm-notices-%1%2.png")
                                 .arg(unproven ? QStringLiteral("unproven-") : QString(),
                                      QString::fromLatin1(lang::editionName(edition)));
        panel.frm->grab().save(QDir(QStringLiteral(METER_ARTIFACTS_DIR)).filePath(name));
    }
}

void TestStatusFrm::renderEditions()
{
    // Each Panel lives on the heap, so the this pointer its toggle connection captured stays valid
    // while the vector grows.
    std::vector<std::unique_ptr<Panel>> panels;
    for (Edition edition : lang::allEditions) {
        auto& panel = panels.emplace_back(std::make_unique<Panel>(edition));
        panel->append({3.2f, 21.5f, 4.5f, 0.12f});
        panel->append({5.75f, 22.5f, 8.25f, 0.12f});
        panel->append({1.5f, 20.75f, 1.25f, 0.12f});
        panel->frm->showStoreFull(model::SampleStore::capacity);
    }
    // Waits until the last panel built shows a time, so its clock has ticked before the images are
    // grabbed.
    QTRY_VERIFY_WITH_TIMEOUT(
        !panels.back()->child<QLabel>(QStringLiteral("Label5"))->text().isEmpty(), 3000);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const QString name = QStringLiteral("statusfrm-%1.png")
                                 .arg(QString::fromLatin1(lang::editionName(lang::allEditions[i])));
        const QString path = QDir(QStringLiteral(METER_ARTIFACTS_DIR)).filePath(name);
        // The path goes into the failure message, so a save that fails names its file.
        QVERIFY2(panels[i]->frm->grab().save(path), qPrintable(path));
    }
}

QTEST_MAIN(TestStatusFrm)
#include "test_statusfrm.moc"

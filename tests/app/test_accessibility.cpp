// The built program as assistive technology and a keyboard-only user meet
// it: on a desktop of its own (X server, window manager, D-Bus session with
// the accessibility bus), fed by the simulated meter, read through AT-SPI and
// driven by real key presses.
#include "desktopsession.h"
#include "simulatedmeter.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <utility>

namespace {

const QString python = QStringLiteral("/usr/bin/python3");
const QString dumpScript = QStringLiteral(METER_SOURCE_DIR "/tests/app/atspi_dump.py");

// One object of the accessible tree as the dump script prints it.
struct Accessible
{
    int depth = 0;
    QString role;
    QString name;
    QString description;
    QStringList states;
    QStringList actions;
    QStringList relations;
    QString text;

    bool has(const char* state) const { return states.contains(QLatin1String(state)); }
    QString toString() const
    {
        return QStringLiteral("%1 \"%2\" [%3] actions [%4]")
            .arg(role, name, states.join(','), actions.join(','));
    }
};

QList<Accessible> parseDump(const QByteArray& dump)
{
    QList<Accessible> objects;
    for (const QString& line : QString::fromUtf8(dump).split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('\t');
        if (f.size() < 8)
            continue;
        const auto list = [](const QString& s) { return s.split(',', Qt::SkipEmptyParts); };
        objects.append({f[0].toInt(), f[1], f[2], f[3], list(f[4]), list(f[5]), list(f[6]), f[7]});
    }
    return objects;
}

// The program a test started, killed when the test ends, however it ends.
struct ProgramRun
{
    QProcess process;
    ~ProgramRun()
    {
        process.kill();
        process.waitForFinished(5000);
    }
};

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void everyControlHasANameARoleAndAnAction();
    void keyboardAloneExportsEverySample();
    void keyboardAloneReadsAnOpenedRecording();
    void cleanup();

private:
    // Starts the built program on the port with assistive technology
    // listening; false when it did not start.
    bool startProgram(QProcess& program, const QString& port);
    // The main window's id, activated; empty when it is not shown.
    QString activateMainWindow() const;
    // Presses key in the active window, which opens a file dialog; types path
    // into it and presses Return. Returns an error, or empty once the dialog
    // has gone.
    QString chooseFileThrough(const QString& key, const QString& path) const;
    // Tabs until the object named name (of the role, when given) has the
    // focus, as one who cannot see it would find it: by what assistive
    // technology says has the focus. Gives the name of the object that has it
    // at the end.
    QString tabTo(const QString& name, const QString& role = QString()) const;
    // The program's accessible tree now; empty when it is not on the bus.
    QList<Accessible> tree() const
    {
        QProcess dump;
        dump.setProcessEnvironment(m_desktop->environment());
        dump.start(python, {dumpScript, QStringLiteral("meter"), QStringLiteral("20")});
        dump.waitForFinished(40000);
        return parseDump(dump.readAllStandardOutput());
    }
    // Waits up to timeoutMs for done to hold. (The QTRY macros count their
    // turns, not the time, and a look at the tree takes most of a second.)
    template <typename Done> static bool waitFor(Done done, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(200);
        }
        return true;
    }
    static const Accessible* find(const QList<Accessible>& objects, const QString& role,
                                  const QString& name)
    {
        for (const Accessible& object : objects)
            if (object.role == role && object.name == name)
                return &object;
        return nullptr;
    }
    // The object at `at` and everything below it.
    static QList<Accessible> subtree(const QList<Accessible>& objects, const Accessible* at)
    {
        QList<Accessible> below;
        if (!at)
            return below;
        for (qsizetype k = at - objects.data(); k < objects.size(); ++k) {
            if (!below.isEmpty() && objects[k].depth <= at->depth)
                break;
            below.append(objects[k]);
        }
        return below;
    }
    // Checks that no control that the keyboard reaches goes without a name, a
    // role that says what it is, and an action (a table acts through its
    // cells, which are controls of their own); gives how many there are.
    static int checkControls(const QList<Accessible>& objects)
    {
        int focusable = 0;
        for (const Accessible& object : objects) {
            if (!object.has("focusable") || !object.has("showing"))
                continue;
            ++focusable;
            if (object.name.trimmed().isEmpty() || object.role == "filler" ||
                object.role == "panel" || object.role == "unknown" ||
                (object.actions.isEmpty() && object.role != "table")) {
                QTest::qFail(qPrintable(object.toString()), __FILE__, __LINE__);
                return -1;
            }
        }
        return focusable;
    }

    std::unique_ptr<DesktopSession> m_desktop;
    QTemporaryDir m_dir;
};

void TestAccessibility::init()
{
    const QString missing = DesktopSession::missingTool();
    if (!missing.isEmpty())
        QSKIP(
            qPrintable(missing + QStringLiteral(" is not installed; scripts/test.sh installs it")));
    if (QStandardPaths::findExecutable(
            QStringLiteral("at-spi-bus-launcher"),
            {QStringLiteral("/usr/libexec/at-spi2-core"), QStringLiteral("/usr/libexec")})
            .isEmpty() ||
        QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")}) != 0)
        QSKIP("at-spi2-core or python3-pyatspi is not installed; scripts/test.sh installs them");
    m_desktop = std::make_unique<DesktopSession>();
    QVERIFY2(m_desktop->start(), qPrintable(m_desktop->error()));
}

void TestAccessibility::cleanup()
{
    m_desktop.reset();
}

bool TestAccessibility::startProgram(QProcess& program, const QString& port)
{
    QProcessEnvironment environment = m_desktop->environment();
    environment.insert(QStringLiteral("METER_PORT"), port);
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction())));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(qEnvironmentVariable("METER_PROGRAM"), {});
    return program.waitForStarted();
}

QString TestAccessibility::activateMainWindow() const
{
    const QString window = m_desktop
                               ->xdotool({"search", "--sync", "--onlyvisible", "--name",
                                          "^" + lang::text(lang::TXT_MAIN_TITLE) + "$"})
                               .section('\n', 0, 0);
    if (!window.isEmpty())
        m_desktop->xdotool({"windowactivate", "--sync", window});
    return window;
}

QString TestAccessibility::chooseFileThrough(const QString& key, const QString& path) const
{
    const auto shown = [this] {
        return m_desktop->xdotool({"search", "--onlyvisible", "--name", "."}).split('\n');
    };
    const QStringList before = shown();
    m_desktop->xdotool({"key", key});
    QString dialog;
    const bool opened = waitFor(
        [&] {
            for (const QString& id : shown())
                if (!id.isEmpty() && !before.contains(id))
                    dialog = id;
            return !dialog.isEmpty();
        },
        10000);
    if (!opened)
        return key + QStringLiteral(" opened no dialog");
    m_desktop->xdotool({"windowactivate", "--sync", dialog});
    m_desktop->xdotool({"type", "--delay", "20", path});
    m_desktop->xdotool({"key", "Return"});
    if (!waitFor([&] { return !shown().contains(dialog); }, 10000))
        return QStringLiteral("the dialog stayed after ") + path;
    return QString();
}

QString TestAccessibility::tabTo(const QString& name, const QString& role) const
{
    const auto focused = [this, &role] {
        for (const Accessible& object : tree())
            if (object.has("focused") && (role.isEmpty() || object.role == role))
                return object.name;
        return QString();
    };
    QString now = focused();
    for (int tab = 0; tab < 20 && now != name; ++tab) {
        m_desktop->xdotool({"key", "Tab"});
        now = focused();
    }
    return now;
}

void TestAccessibility::everyControlHasANameARoleAndAnAction()
{
    SimulatedMeter meter({"--interval-ms", "200"});
    QVERIFY(!meter.portName().isEmpty());
    ProgramRun program;
    QVERIFY(startProgram(program.process, meter.portName()));

    // The meter's display reads as one text once frames come.
    const QString meterDescription = lang::text(lang::TXT_ACC_METER);
    QList<Accessible> objects;
    const Accessible* reading = nullptr;
    const bool read = waitFor(
        [&] {
            objects = tree();
            for (const Accessible& object : objects)
                if (object.description == meterDescription && object.name.contains("m/s"))
                    reading = &object;
            return reading != nullptr;
        },
        30000);
    QVERIFY2(read, "the meter's reading did not come up as one text");
    QFile artifact(QStringLiteral(METER_ARTIFACTS_DIR "/atspi-tree.txt"));
    if (artifact.open(QIODevice::WriteOnly | QIODevice::Truncate))
        for (const Accessible& object : objects)
            artifact.write((QString(object.depth * 2, ' ') + object.toString() + '\n').toUtf8());

    QVERIFY(find(objects, "frame", lang::text(lang::TXT_MAIN_TITLE)));

    const int focusable = checkControls(objects);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(focusable >= 11 + 4 + 12 + 5);

    // The pictures that act are buttons that can be pressed.
    for (const lang::TextId button :
         {lang::TXT_ACC_KEY_SETUP, lang::TXT_ACC_KEY_UNIT_UP, lang::TXT_ACC_KEY_UNIT_DOWN,
          lang::TXT_ACC_KEY_HOLD_ZERO, lang::TXT_ACC_KEY_FLOW_TEMP, lang::TXT_ACC_KEY_POWER,
          lang::TXT_ACC_EXPORT, lang::TXT_ACC_SAVEAS, lang::TXT_ACC_PRINT, lang::TXT_ACC_MINIMISE,
          lang::TXT_ACC_CLOSE}) {
        const Accessible* found = find(objects, "push button", lang::text(button));
        QVERIFY2(found, lang::textIdName(button));
        QVERIFY2(found->actions.contains("Press"), qPrintable(found->toString()));
        QVERIFY2(found->has("focusable"), qPrintable(found->toString()));
    }
    // Check boxes are labelled by their captions.
    for (const lang::TextId box : {lang::TXT_ACC_VELOCITY, lang::TXT_ACC_TEMPERATURE,
                                   lang::TXT_ACC_FLOW, lang::TXT_ACC_AREA}) {
        const Accessible* found = find(objects, "check box", lang::text(box));
        QVERIFY2(found, lang::textIdName(box));
        QVERIFY2(found->relations.contains("labelled by"), qPrintable(found->toString()));
    }
    QVERIFY(find(objects, "text",
                 lang::text(lang::TXT_ACC_FIELD)
                     .arg(lang::text(lang::TXT_ACC_VELOCITY), lang::text(lang::TXT_ACC_MAXIMUM))));
    // The status strip is one named group of its fields.
    QVERIFY(find(objects, "panel", lang::text(lang::TXT_ACC_STATUS)));
    const Accessible* chart = find(objects, "chart", lang::text(lang::TXT_ACC_GRAPH));
    QVERIFY(chart);
    QVERIFY2(!chart->description.isEmpty(), qPrintable(chart->toString()));

    // The LCD's labels are no objects of their own: no scattered numbers,
    // units or hidden annunciators.
    for (const Accessible& object : objects) {
        for (const char* word : {"VEL", "HOLD", "*MEAN", "-0.000", "m/s", "X10"})
            QVERIFY2(object.name != QLatin1String(word), qPrintable(object.toString()));
    }
}

void TestAccessibility::keyboardAloneExportsEverySample()
{
    constexpr int frames = 25;
    // The meter starts once the program has opened the port, so that every frame reaches it.
    SimulatedMeter meter(
        {"--interval-ms", "100", "--count", QString::number(frames), "--start-delay-ms", "5000"});
    QVERIFY(!meter.portName().isEmpty());
    ProgramRun program;
    QVERIFY(startProgram(program.process, meter.portName()));

    const QString countName = lang::text(lang::TXT_ACC_COUNT);
    const auto countShown = [&] {
        for (const Accessible& object : tree())
            if (object.role == "text" && object.name == countName)
                return object.text;
        return QString();
    };
    // The meter has sent all its frames and the program has taken what it
    // got: the count stays. (On a busy machine the program may open the port
    // after the first frames; the file must hold what it took.)
    QVERIFY(waitFor(
        [&meter] {
            QFile log(meter.framesLogPath());
            return log.open(QIODevice::ReadOnly) && log.readAll().count('\n') >= frames;
        },
        30000));
    QString count = countShown();
    QVERIFY(waitFor(
        [&] {
            QTest::qWait(1000);
            const QString now = countShown();
            return std::exchange(count, now) == now;
        },
        20000));
    const int samples = count.toInt();
    QVERIFY2(samples > 0 && samples <= frames, qPrintable(count));
    if (samples < frames)
        qInfo("the program took %d of the %d frames sent", samples, frames);

    QVERIFY(!activateMainWindow().isEmpty());
    QCOMPARE(tabTo(lang::text(lang::TXT_ACC_EXPORT)), lang::text(lang::TXT_ACC_EXPORT));

    // Return opens the Save dialog; a name typed and Return write the file.
    const QString file = m_dir.filePath(QStringLiteral("keyboard.csv"));
    const QString chosen = chooseFileThrough(QStringLiteral("Return"), file);
    QVERIFY2(chosen.isEmpty(), qPrintable(chosen));
    QFile csv(file);
    QVERIFY2(waitFor([&] { return csv.exists() && csv.size() > 0; }, 10000),
             qPrintable(file + QStringLiteral(" was not written")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().trimmed().split('\n');
    // The header, then one line per sample, numbered from 1.
    QCOMPARE(lines.size(), 1 + samples);
    for (int k = 1; k <= samples; ++k)
        QCOMPARE(lines[k].split(',').first().trimmed(), QByteArray::number(k));
}

void TestAccessibility::keyboardAloneReadsAnOpenedRecording()
{
    // A recording as the English edition exports it (every edition opens
    // it): sample k has a velocity of k m/s, at 10:00 and k seconds.
    constexpr int samples = 30;
    const QString path = m_dir.filePath(QStringLiteral("view.csv"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QStringList header;
        for (const QString& name :
             lang::text(lang::TXT_EXPORT_HEADER, lang::Edition::English).split('\t'))
            header << '"' + name + '"';
        QByteArray bytes = header.join(',').toLatin1() + "\r\n";
        for (int k = 1; k <= samples; ++k)
            bytes += QStringLiteral("%1,\"12/24/2010\",\"10:00:%2\",%1,21.5,3.25,0.5\r\n")
                         .arg(k)
                         .arg(k, 2, 10, QLatin1Char('0'))
                         .toLatin1();
        QVERIFY(file.write(bytes) == bytes.size());
    }
    SimulatedMeter meter({"--interval-ms", "500"});
    QVERIFY(!meter.portName().isEmpty());
    ProgramRun program;
    QVERIFY(startProgram(program.process, meter.portName()));

    // Ctrl+O in the main window, the file's path typed into the desktop's Open dialog.
    QVERIFY(waitFor([this] { return !tree().isEmpty(); }, 30000));
    QVERIFY(!activateMainWindow().isEmpty());
    const QString chosen = chooseFileThrough(QStringLiteral("ctrl+o"), path);
    QVERIFY2(chosen.isEmpty(), qPrintable(chosen));

    // A window of its own, named after the file.
    const QString title = lang::text(lang::TXT_VIEWER_TITLE)
                              .arg(QStringLiteral("view.csv"), lang::text(lang::TXT_MAIN_TITLE));
    QList<Accessible> objects;
    QVERIFY2(waitFor(
                 [&] {
                     objects = tree();
                     return find(objects, "frame", title) != nullptr;
                 },
                 20000),
             qPrintable(title + QStringLiteral(" did not come up")));
    const QString window =
        m_desktop->xdotool({"search", "--sync", "--onlyvisible", "--name", "^view\\.csv"})
            .section('\n', 0, 0);
    QVERIFY(!window.isEmpty());
    m_desktop->xdotool({"windowactivate", "--sync", window});

    // Its controls are named and act, as the main window's do.
    // The main window has a chart and a table of the same names.
    const auto viewerTree = [&] {
        const QList<Accessible> now = tree();
        return subtree(now, find(now, "frame", title));
    };
    // The plot by Tab; the arrows move the cursor from the last sample in
    // view, and the plot describes the sample under it.
    const QString chartName = lang::text(lang::TXT_ACC_GRAPH);
    QCOMPARE(tabTo(chartName, QStringLiteral("chart")), chartName);
    for (const char* key : {"Left", "Left", "Left", "Right"})
        m_desktop->xdotool({"key", key});
    const auto sentence = [](int k) {
        QStringList values;
        values << lang::text(lang::TXT_ACC_VELOCITY) + QStringLiteral(" %1 m/s").arg(k)
               << lang::text(lang::TXT_ACC_TEMPERATURE) + QStringLiteral(" 21.5 °C")
               << lang::text(lang::TXT_ACC_FLOW) + QStringLiteral(" 3.25 CMM")
               << lang::text(lang::TXT_ACC_AREA) + QStringLiteral(" 0.5 m²");
        return lang::text(lang::TXT_ACC_READOUT)
            .arg(QString::number(k), QStringLiteral("12/24/2010 10:00:%1").arg(k),
                 values.join(QStringLiteral(", ")));
    };
    const auto description = [&] {
        const QList<Accessible> now = viewerTree();
        const Accessible* chart = find(now, "chart", chartName);
        return chart ? chart->description : QString();
    };
    QString described;
    QVERIFY2(waitFor([&] { return (described = description()) == sentence(29); }, 10000),
             qPrintable(described + QStringLiteral(" is not ") + sentence(29)));

    // Shift and the arrows choose a stretch: samples 26 to 29, the cursor on 26.
    for (int step = 0; step < 3; ++step)
        m_desktop->xdotool({"key", "shift+Left"});
    QVERIFY2(waitFor([&] { return (described = description()) == sentence(26); }, 10000),
             qPrintable(described + QStringLiteral(" is not ") + sentence(26)));

    // Its figures stand in a table that Tab reaches after the plot, each in
    // a cell that is named by what it holds, under named columns and rows.
    const QString statistics = lang::text(lang::TXT_ACC_STATS);
    QCOMPARE(tabTo(statistics, QStringLiteral("table")), statistics);
    objects = viewerTree();
    QFile artifact(QStringLiteral(METER_ARTIFACTS_DIR "/atspi-viewer.txt"));
    if (artifact.open(QIODevice::WriteOnly | QIODevice::Truncate))
        for (const Accessible& object : objects)
            artifact.write((QString(object.depth * 2, ' ') + object.toString() + '\n').toUtf8());
    const QList<Accessible> table = subtree(objects, find(objects, "table", statistics));
    QVERIFY(!table.isEmpty());
    QVERIFY2(table.first().has("showing"), qPrintable(table.first().toString()));
    // Every control of the window, the table's cells among them, is named
    // and acts, as the main window's are: range, start time, count, plot,
    // table, scroll bar, the strip's 4 boxes and 12 fields, 6 rows of 4 cells.
    const int focusable = checkControls(objects);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(focusable >= 6 + 4 + 12 + 6 * 4, qPrintable(QString::number(focusable)));
    const auto has = [&table](const QString& role, const QString& name) {
        return find(table, role, name) != nullptr;
    };
    const QStringList rows = lang::textList(lang::TXT_STATS_HEADER);
    // Samples, minimum, maximum, mean.
    for (const int row : {1, 2, 3, 4})
        QVERIFY2(has(QStringLiteral("table row header"), rows.value(row)),
                 qPrintable(rows.value(row)));
    const QString velocity = lang::text(lang::TXT_ACC_VELOCITY) + QStringLiteral(" m/s");
    QVERIFY2(has(QStringLiteral("table column header"), velocity), qPrintable(velocity));
    for (const QString& cell : {lang::text(lang::TXT_STATS_SAMPLES).arg("4", "26", "29"),
                                QStringLiteral("26"), QStringLiteral("29"), QStringLiteral("27.5")})
        QVERIFY2(has(QStringLiteral("table cell"), cell), qPrintable(cell));
}

QTEST_GUILESS_MAIN(TestAccessibility)
#include "test_accessibility.moc"

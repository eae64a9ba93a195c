// The Windows edition as a Windows user meets it, under Wine on a real X
// server: its installer installs it silently, the simulated meter's
// pseudo-terminal is the bridge's COM port (listed in the registry as the
// bridge's driver lists it), the installed program finds it, records, exports
// a CSV file through its own button, prints its graph on the default printer
// (a PDF queue of a private print scheduler), and, killed with the whole Wine
// session and started again, offers its recording back; when the session
// then ends cleanly, the program keeps what it recorded for the next start.
// Another edition's installer then installs beside it, and each is
// uninstalled alone.
//
// It needs the installer: METER_WIN_INSTALLER names it (scripts/test.sh sets
// it when it has built one with the cross Qt); without it the test skips.
// METER_WIN_INSTALLER_BESIDE names the German edition's installer for the
// editions side by side; without it that part skips.
#include "printscheduler.h"
#include "recordingguard.h"
#include "recoveredrecording.h"
#include "sentframes.h"
#include "simulatedmeter.h"
#include "texts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

namespace {

constexpr int exportButtonX = 552 + 30; // the English toolbar's EXPORT picture
constexpr int printButtonX = 728 + 30;  // its PRINT picture
constexpr int buttonY = 24 + 20;

// The Windows name of a file of this machine: Wine's drive Z: is its root.
QString windowsPath(const QString& path)
{
    return QStringLiteral("Z:") + QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// The smallest rectangle holding every pixel that is not paper white.
QRect inkBounds(const QImage& page)
{
    QRect bounds;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 240)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QString sampleText(const Sample& sample)
{
    QStringList parts;
    for (const double value : sample)
        parts << QString::number(value, 'g', 12);
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestWine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void installedProgramRecordsExportsAndGivesItsRecordingBack();
    void editionsInstallSideBySideAndUninstallAlone();
    void cleanupTestCase();

private:
    // Runs a Wine tool or an X tool to its end (at most timeoutMs) in the
    // test's session and gives its standard output.
    QByteArray run(const QString& program, const QStringList& arguments,
                   int timeoutMs = 60000) const;
    QString wine(const QStringList& arguments, int timeoutMs = 60000) const
    {
        return QString::fromLocal8Bit(run(QStringLiteral("wine"), arguments, timeoutMs));
    }
    QString xdotool(const QStringList& arguments) const
    {
        return QString::fromLocal8Bit(run(QStringLiteral("xdotool"), arguments));
    }
    // The screen, for reviewers, in the artifacts folder.
    void screenshot(const QString& name) const
    {
        run(QStringLiteral("import"),
            {"-window", "root", QStringLiteral(METER_ARTIFACTS_DIR "/") + name + ".png"});
    }
    // A new Wine session whose COM5 is the port, with the bridge's registry
    // value, which lives only as long as the session.
    bool startSession(const QString& port);
    void endSession();
    void startProgram(QProcess& program) const;
    // The visible windows titled exactly so.
    QStringList windowsTitled(const QString& title) const;
    // The visible window titled exactly so, waited for up to timeoutMs (0:
    // looked for once).
    QString waitForWindow(const QString& title, int timeoutMs) const;
    QPoint windowPosition(const QString& window) const;
    // Types text and then keys into the window once it has the focus; true
    // when the window then went away.
    bool answer(const QString& title, const QStringList& keys, const QString& text = {}) const;
    // %USERPROFILE% of the prefix's one user.
    QString userFolder() const
    {
        const QDir users(m_prefix + QStringLiteral("/drive_c/users"));
        for (const QString& user : users.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (user != QLatin1String("Public"))
                return users.filePath(user);
        return QString();
    }
    // %LOCALAPPDATA%\meter of that user.
    QString dataFolder() const { return userFolder() + QStringLiteral("/AppData/Local/meter"); }
    // Installs the installer at path silently; returns once it has ended.
    void install(const QString& path);
    // Whether an edition's files, start-menu entry and uninstall key are all
    // there (present) or all gone; entry is its start-menu name ("Meter",
    // "Meter (Deutsch)").
    bool editionIs(const QString& entry, bool present) const;
    int recoverySamples() const
    {
        const QString path = RecordingGuard::slotPath(dataFolder(), 1);
        if (!QFile::exists(path))
            return -1;
        return int(output::readRecoveryFile(path, output::CodePage::windows1252).samples.size());
    }

    QProcessEnvironment m_environment;
    // The default printer of the Wine session: a PDF queue of a private
    // scheduler, which Wine's printer driver prints to.
    std::unique_ptr<PrintScheduler> m_printer;
    bool m_canPrint = false;
    QProcess m_server;
    QProcess m_windowManager;
    QTemporaryDir m_dir;
    QString m_prefix;
};

QByteArray TestWine::run(const QString& program, const QStringList& arguments, int timeoutMs) const
{
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs))
        qWarning() << program << arguments << "did not end within" << timeoutMs << "ms";
    return process.readAllStandardOutput().trimmed();
}

void TestWine::initTestCase()
{
    const QString installer = qEnvironmentVariable("METER_WIN_INSTALLER");
    if (installer.isEmpty())
        QSKIP("METER_WIN_INSTALLER names no installer; scripts/test.sh builds one with the cross "
              "Qt and runs this test with it");
    for (const char* tool :
         {"Xvfb", "openbox", "xdotool", "import", "wine", "wineserver", "wineboot"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed; scripts/test.sh installs it")
                                 .arg(QLatin1String(tool))));
    QVERIFY(QFile::exists(installer));

    m_server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-noreset", "-screen", "0",
                                            "1280x1024x24", "-nolisten", "tcp"});
    QVERIFY(m_server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_server.canReadLine() || m_server.state() != QProcess::Running,
                             10000);
    const QByteArray number = m_server.readLine().trimmed();
    QVERIFY2(!number.isEmpty(), m_server.readAllStandardError().constData());

    // Wine asks the print scheduler named here for its printers.
    m_printer = std::make_unique<PrintScheduler>();
    qputenv("CUPS_SERVER", QFile::encodeName(m_printer->socketPath()));
    m_canPrint = m_printer->start() && m_printer->addDefaultPdfQueue();
    if (!m_canPrint)
        qWarning("PRINT is not tried: %s", qPrintable(m_printer->problem()));

    m_prefix = m_dir.filePath(QStringLiteral("wineprefix"));
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("DISPLAY"),
                         QStringLiteral(":") + QString::fromLatin1(number));
    m_environment.insert(QStringLiteral("WINEPREFIX"), m_prefix);
    m_environment.insert(QStringLiteral("WINEARCH"), QStringLiteral("win64"));
    m_environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // No offer to install Wine's .NET and HTML engines into the prefix.
    m_environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    m_environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    m_environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // A home of the test's own: the prefix's Documents folder leads there, so
    // that what the program saves stays inside the test's folder.
    const QString home = m_dir.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/Documents")));
    m_environment.insert(QStringLiteral("HOME"), home);
    m_windowManager.setProcessEnvironment(m_environment);
    m_windowManager.start(QStringLiteral("openbox"), {});
    QVERIFY(m_windowManager.waitForStarted());

    // A new prefix, then the installer, silently; both end before run returns.
    run(QStringLiteral("wineboot"), {"--init"}, 300000);
    run(QStringLiteral("wineserver"), {"-w"}, 120000);
    QVERIFY2(QFile::exists(m_prefix + QStringLiteral("/system.reg")), "wineboot made no prefix");
    install(installer);
    QVERIFY2(QFile::exists(m_prefix + QStringLiteral("/drive_c/Program Files/Meter/meter.exe")),
             "the installer did not install the program");
    QVERIFY(QFile::exists(m_prefix + QStringLiteral("/drive_c/Program Files/Meter/uninstall.exe")));
    QFile entry(
        m_prefix +
        QStringLiteral("/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Meter.lnk"));
    QVERIFY2(entry.open(QIODevice::ReadOnly), "no start-menu entry");
    // It starts the program in the user's own folder, not in the program's.
    const QString userFolder = QStringLiteral("%USERPROFILE%");
    QVERIFY2(entry.readAll().contains(QByteArray(reinterpret_cast<const char*>(userFolder.utf16()),
                                                 userFolder.size() * 2)),
             "the start-menu entry's working folder is not the user's");
}

void TestWine::cleanupTestCase()
{
    if (!m_prefix.isEmpty())
        endSession();
    for (QProcess* process : {&m_windowManager, &m_server}) {
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
    }
    m_printer.reset();
}

bool TestWine::startSession(const QString& port)
{
    // The port mapping is read when a session starts.
    wine({"reg", "add", "HKLM\\Software\\Wine\\Ports", "/v", "COM5", "/d", port, "/f"});
    endSession();
    run(QStringLiteral("wineserver"), {"-p"});
    wine({"reg", "add", "HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM", "/v", "\\Device\\silabser0", "/d",
          "COM5", "/f"});
    return wine({"reg", "query", "HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM"}).contains("silabser0");
}

void TestWine::endSession()
{
    run(QStringLiteral("wineserver"), {"-k"});
    run(QStringLiteral("wineserver"), {"-w"});
}

void TestWine::startProgram(QProcess& program) const
{
    program.setProcessEnvironment(m_environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral("wine"), {"C:\\Program Files\\Meter\\meter.exe"});
}

QStringList TestWine::windowsTitled(const QString& title) const
{
    QStringList windows;
    const QString found = xdotool({"search", "--onlyvisible", "--name", "."});
    for (const QString& id : found.split('\n', Qt::SkipEmptyParts))
        if (xdotool({"getwindowname", id}) == title)
            windows << id;
    return windows;
}

QString TestWine::waitForWindow(const QString& title, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const QStringList found = windowsTitled(title);
        if (!found.isEmpty())
            return found.first();
        if (deadline.hasExpired())
            return QString();
        QTest::qWait(100);
    }
}

QPoint TestWine::windowPosition(const QString& window) const
{
    QPoint position;
    for (const QString& line : xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
        if (line.startsWith(QLatin1String("X=")))
            position.setX(line.mid(2).toInt());
        if (line.startsWith(QLatin1String("Y=")))
            position.setY(line.mid(2).toInt());
    }
    return position;
}

bool TestWine::answer(const QString& title, const QStringList& keys, const QString& text) const
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString window = waitForWindow(title, attempt == 0 ? 60000 : 2000);
        if (window.isEmpty())
            return attempt > 0; // gone after an earlier attempt: answered
        xdotool({"windowactivate", "--sync", window});
        if (!text.isEmpty()) {
            // In place of the proposed name, or whatever an earlier attempt
            // typed: the system's name field knows no Ctrl+A, but it selects
            // from the end back to the start.
            xdotool({"key", "End", "shift+Home"});
            xdotool({"type", "--delay", "20", text});
        }
        xdotool(QStringList{"key"} + keys);
        QDeadlineTimer deadline(10000);
        while (!waitForWindow(title, 0).isEmpty() && !deadline.hasExpired())
            QTest::qWait(200);
        if (deadline.hasExpired())
            continue;
        return true;
    }
    return false;
}

void TestWine::installedProgramRecordsExportsAndGivesItsRecordingBack()
{
    // Each frame comes in pieces of 1 to 8 bytes up to 12 ms apart, so that
    // the port's reads end inside frames, as a bridge's driver may end them.
    SimulatedMeter meter({"--interval-ms", "200", "--start-delay-ms", "2000", "--chunk-bytes",
                          "1:8", "--chunk-gap-ms", "0:12"});
    QVERIFY(!meter.portName().isEmpty());
    QVERIFY2(startSession(meter.portName()), "the bridge's port is not in the registry");

    QProcess program;
    QElapsedTimer shown;
    shown.start();
    startProgram(program);
    const auto stopWine = qScopeGuard([this] { endSession(); });
    QString window = waitForWindow(QStringLiteral("METER"), 120000);
    QVERIFY2(!window.isEmpty(), "the main window did not appear");
    qInfo("the main window appeared %lld ms after the start", shown.elapsed());
    QTRY_VERIFY_WITH_TIMEOUT(recoverySamples() >= 15, 60000);
    screenshot(QStringLiteral("wine-recording"));

    // EXPORT through the program's own button and the system's Save dialog,
    // titled by what it saves. The dialog starts in the user's Documents
    // folder, so a bare name is saved there.
    const QString csv = userFolder() + QStringLiteral("/Documents/export.csv");
    const QPoint origin = windowPosition(window);
    xdotool({"mousemove", QString::number(origin.x() + exportButtonX),
             QString::number(origin.y() + buttonY), "click", "1"});
    const bool saved = answer(lang::text(lang::TXT_EXPORT_DIALOG_TITLE, lang::Edition::English),
                              {"Return"}, QStringLiteral("export.csv"));
    screenshot(QStringLiteral("wine-after-export"));
    QVERIFY2(saved, "no Save dialog, or it stayed");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(csv).size() > 0, 60000);
    const output::RecoveredRecording exported =
        output::readRecoveryFile(csv, output::CodePage::windows1252);
    QCOMPARE(int(exported.kind), int(output::RecoveredRecording::Kind::recording));
    QVERIFY(exported.samples.size() >= 15);

    // Every row is a frame the meter sent, in the order sent: the port's one
    // read path kept the frames apart.
    const Samples sent = sentframes::expectedSamples(meter.sentFrames());
    qsizetype at = 0;
    qsizetype first = -1;
    for (const output::RecoveredSample& row : exported.samples) {
        const Sample values(row.value.begin(), row.value.end());
        while (at < sent.size() && sent[at] != values)
            ++at;
        QVERIFY2(at < sent.size(),
                 qPrintable(QStringLiteral("row %1 was never sent").arg(sampleText(values))));
        if (first < 0)
            first = at;
        ++at;
    }
    // A frame the link could not prove whole is left out and counted in the
    // strip, which this test cannot read; on a busy machine a few are. A read
    // path that broke frames in pieces would keep hardly any.
    const qsizetype missing = at - first - exported.samples.size();
    qInfo("%lld of the %lld frames sent from the first exported row on are not in the file",
          qint64(missing), qint64(at - first));
    QVERIFY2(missing * 2 <= at - first, "more than half of the frames sent are missing");

    // The saved file looked at again: Ctrl+O and the system's Open dialog,
    // which starts in Documents too, give it a window of its own, which
    // Ctrl+W closes; the recording goes on meanwhile. (Wine's dialogs do not
    // reach into the prefix by drive Z:, so the name is the bare one.)
    const int beforeOpening = recoverySamples();
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "ctrl+o"});
    QVERIFY2(answer(lang::text(lang::TXT_OPEN_DIALOG_TITLE, lang::Edition::English), {"Return"},
                    QStringLiteral("export.csv")),
             "no Open dialog, or it stayed");
    const QString viewerTitle = lang::text(lang::TXT_VIEWER_TITLE, lang::Edition::English)
                                    .arg(QStringLiteral("export.csv"),
                                         lang::text(lang::TXT_MAIN_TITLE, lang::Edition::English));
    const QString viewer = waitForWindow(viewerTitle, 60000);
    screenshot(QStringLiteral("wine-viewer"));
    QVERIFY2(!viewer.isEmpty(), "the opened file got no window of its own");
    xdotool({"windowactivate", "--sync", viewer});
    xdotool({"key", "ctrl+w"});
    QTRY_VERIFY_WITH_TIMEOUT(windowsTitled(viewerTitle).isEmpty(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(recoverySamples() > beforeOpening, 60000);

    // PRINT through its own button: the graph, across one page of the
    // default printer, with no question asked.
    if (m_canPrint) {
        const auto before = PrintScheduler::pdfFiles();
        xdotool({"mousemove", QString::number(origin.x() + printButtonX),
                 QString::number(origin.y() + buttonY), "click", "1"});
        const QString pdf = PrintScheduler::waitForNewPdf(before, 90000);
        QVERIFY2(!pdf.isEmpty(), "no complete page came out of the default printer within 90 s");
        const auto removePdf = qScopeGuard([&] { QFile::remove(pdf); });
        const QString info = PrintScheduler::run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
                 qPrintable(info));
        const QImage page =
            PrintScheduler::renderPage(pdf, m_dir.filePath(QStringLiteral("printed")), 40);
        QVERIFY(!page.isNull());
        page.save(QStringLiteral(METER_ARTIFACTS_DIR "/wine-printed-page.png"));
        const QString problem = PrintScheduler::landscapeProblem(page.size(), inkBounds(page));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // A failure would say so in a message box titled as the main window.
        QCOMPARE(windowsTitled(lang::text(lang::TXT_PRINT_TITLE)), QStringList{window});
    }

    // The whole session killed in the middle of the recording.
    QTRY_VERIFY_WITH_TIMEOUT(recoverySamples() > int(exported.samples.size()), 60000);
    endSession();
    QVERIFY(program.waitForFinished(20000));
    QTRY_VERIFY2_WITH_TIMEOUT(waitForWindow(QStringLiteral("METER"), 0).isEmpty(),
                              "the program's window outlived its Wine session", 20000);
    const QString recoveryPath = RecordingGuard::slotPath(dataFolder(), 1);
    const output::RecoveredRecording kept =
        output::readRecoveryFile(recoveryPath, output::CodePage::windows1252);
    QVERIFY(kept.samples.size() > exported.samples.size());
    QFile keptFile(recoveryPath);
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    const QByteArray keptBytes = keptFile.read(kept.usedLength);
    keptFile.close();

    // Started again, it asks first and gives the very samples back.
    QVERIFY(startSession(meter.portName()));
    QProcess again;
    startProgram(again);
    // A new Wine session on a busy machine may take a while to show anything.
    const QString question = waitForWindow(lang::text(lang::TXT_MSG_TITLE), 120000);
    screenshot(QStringLiteral("wine-recovery-question"));
    QVERIFY2(!question.isEmpty(), "no question at the start");
    QVERIFY2(answer(lang::text(lang::TXT_MSG_TITLE), {"y"}), "the question stayed");
    window = waitForWindow(QStringLiteral("METER"), 120000);
    QVERIFY2(!window.isEmpty(), "the main window did not appear after Yes");
    const auto lookAtTheEnd = qScopeGuard([this] { screenshot(QStringLiteral("wine-recovered")); });
    // The recording goes on after the given-back samples, in the recovery
    // file of a free slot: the first, unless the killed run's lock looks alive
    // (under Wine a new session may give the new program the killed one's
    // process number).
    QString goingOn;
    const auto goesOnAfterTheKept = [&] {
        for (int slot = 1; slot <= RecordingGuard::slotCount; ++slot) {
            QFile file(RecordingGuard::slotPath(dataFolder(), slot));
            if (file.open(QIODevice::ReadOnly) && file.size() > kept.usedLength &&
                file.read(kept.usedLength) == keptBytes) {
                goingOn = file.fileName();
                return true;
            }
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(goesOnAfterTheKept(), 60000);

    // The session ends (a logoff, a shutdown): Windows asks the program, tells
    // it, and ends it without letting it return. The recording stays whole for
    // the next start, its slot already free.
    QVERIFY(QFile::exists(goingOn + QStringLiteral(".lock")));
    run(QStringLiteral("wineboot"), {"--end-session"}, 60000);
    QVERIFY(again.waitForFinished(20000));
    QTRY_VERIFY2_WITH_TIMEOUT(waitForWindow(QStringLiteral("METER"), 0).isEmpty(),
                              "the program's window outlived the session", 20000);
    QVERIFY2(!QFile::exists(goingOn + QStringLiteral(".lock")),
             "the end of the session did not reach the recording");
    const output::RecoveredRecording ended =
        output::readRecoveryFile(goingOn, output::CodePage::windows1252);
    QVERIFY(ended.samples.size() > kept.samples.size());
    QVERIFY(!ended.linesLeftOut);
    QCOMPARE(ended.usedLength, QFileInfo(goingOn).size());
}

void TestWine::install(const QString& path)
{
    wine({windowsPath(QFileInfo(path).absoluteFilePath()), "/S"}, 300000);
    run(QStringLiteral("wineserver"), {"-w"}, 120000);
}

bool TestWine::editionIs(const QString& entry, bool present) const
{
    const bool program =
        QFile::exists(m_prefix + QStringLiteral("/drive_c/Program Files/%1/meter.exe").arg(entry));
    const bool startMenu = QFile::exists(
        m_prefix +
        QStringLiteral("/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/%1.lnk")
            .arg(entry));
    const bool uninstallKey =
        wine({"reg", "query",
              QStringLiteral("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") +
                  entry,
              "/v", "InstallLocation"})
            .contains(QLatin1String("InstallLocation"));
    if (program == present && startMenu == present && uninstallKey == present)
        return true;
    qWarning().noquote() << entry << (present ? "should be installed" : "should be gone")
                         << "- program:" << program << "start menu:" << startMenu
                         << "uninstall key:" << uninstallKey;
    return false;
}

// A user may keep two editions: the German one installs beside the English
// one, in a folder, start-menu entry and uninstall key of its own, and
// uninstalling either leaves the other whole.
void TestWine::editionsInstallSideBySideAndUninstallAlone()
{
    const QString beside = qEnvironmentVariable("METER_WIN_INSTALLER_BESIDE");
    if (beside.isEmpty())
        QSKIP("METER_WIN_INSTALLER_BESIDE names no second edition's installer");
    QVERIFY(QFile::exists(beside));
    const QString english = QStringLiteral("Meter");
    const QString german = QStringLiteral("Meter (Deutsch)");
    const auto uninstall = [this](const QString& entry) {
        wine({QStringLiteral("C:\\Program Files\\%1\\uninstall.exe").arg(entry), "/S"}, 120000);
        run(QStringLiteral("wineserver"), {"-w"}, 120000);
    };
    endSession();

    install(beside);
    QVERIFY(editionIs(english, true));
    QVERIFY(editionIs(german, true));

    uninstall(german);
    QVERIFY(editionIs(german, false));
    QVERIFY(editionIs(english, true));

    install(beside);
    QVERIFY(editionIs(german, true));
    uninstall(english);
    QVERIFY(editionIs(english, false));
    QVERIFY(editionIs(german, true));
}

QTEST_GUILESS_MAIN(TestWine)
#include "test_wine.moc"

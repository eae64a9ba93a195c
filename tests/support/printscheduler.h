#pragma once

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// A private print scheduler (cupsd) for a test: its configuration, spool and
// socket in a folder of its own, started and stopped by the test, with a PDF
// printer as the default queue. The test sets CUPS_SERVER to socketPath()
// before anything prints, so that this is the only server it talks to.
class PrintScheduler
{
public:
    PrintScheduler() : m_root(m_folder.path()) {}
    ~PrintScheduler() { stop(); }

    QString socketPath() const { return m_folder.filePath(QStringLiteral("cups.sock")); }
    // Why the scheduler did not start, or why it cannot print to a PDF.
    QString problem() const { return m_problem; }
    bool isRunning() const { return m_cupsd.state() == QProcess::Running; }

    // A tool by name, also where only administrators look.
    static QString tool(const QString& name)
    {
        const QString path = QStandardPaths::findExecutable(name);
        return path.isEmpty() ? QStandardPaths::findExecutable(
                                    name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")})
                              : path;
    }

    // Runs a tool to its end; its standard output, or a null string on failure.
    static QString run(const QString& program, const QStringList& arguments,
                       QString* errorText = nullptr)
    {
        QProcess process;
        process.start(tool(program), arguments);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            if (errorText)
                *errorText = QString::fromLocal8Bit(process.readAllStandardError());
            return QString();
        }
        return QString::fromLocal8Bit(process.readAllStandardOutput()) + QLatin1String("");
    }

    // Starts the scheduler and waits until it answers; false (see problem()) when it cannot.
    bool start()
    {
        const QString cupsd = tool(QStringLiteral("cupsd"));
        if (cupsd.isEmpty() || tool(QStringLiteral("lpadmin")).isEmpty())
            return fail(QStringLiteral("cupsd or lpadmin is not installed"));
        // The scheduler runs filters as another user: they must reach the
        // spool (a temporary folder is its owner's alone).
        QFile::setPermissions(m_root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup);
        for (const char* sub : {"spool/tmp", "cache", "state", "log", "ppd"})
            QDir(m_root).mkpath(QLatin1String(sub));
        const QString files =
            QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                           "CacheDir %1/cache\nStateDir %1/state\n"
                           "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                           "PageLog %1/log/page_log\nSandboxing Relaxed\n")
                .arg(m_root);
        const QString conf =
            QStringLiteral("Listen %1\nBrowsing No\nLogLevel warn\nDefaultAuthType None\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                           "</Policy>\n")
                .arg(socketPath());
        if (!writeFile(m_root + QStringLiteral("/cups-files.conf"), files) ||
            !writeFile(m_root + QStringLiteral("/cupsd.conf"), conf))
            return fail(QStringLiteral("cannot write the scheduler's configuration"));
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), m_root + "/cupsd.conf",
                              QStringLiteral("-s"), m_root + "/cups-files.conf"});
        if (!m_cupsd.waitForStarted(5000))
            return fail(QStringLiteral("cupsd did not start: ") + m_cupsd.errorString());
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 15000) {
            if (m_cupsd.state() != QProcess::Running)
                return fail(QStringLiteral("cupsd ended: ") +
                            QString::fromLocal8Bit(m_cupsd.readAll()));
            if (answers())
                return true;
            QTest::qWait(100);
        }
        return fail(QStringLiteral("cupsd did not answer within 15 s"));
    }

    // Whether the scheduler takes connections on its socket yet. (lpstat -r
    // cannot tell: it ends with 0 also when it says the scheduler is not
    // running.)
    bool answers() const
    {
        const QByteArray path = QFile::encodeName(socketPath());
        sockaddr_un address{};
        if (path.size() >= qsizetype(sizeof address.sun_path))
            return false;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const bool connected =
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return connected;
    }

    void stop()
    {
        if (m_cupsd.state() == QProcess::NotRunning)
            return;
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000))
            m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }

    // Makes the PDF printer (cups-pdf) the default queue; false (see problem())
    // when this machine cannot print to it or to its pages' readers.
    bool addDefaultPdfQueue()
    {
        if (!isRunning())
            return fail(QStringLiteral("no print scheduler: ") + m_problem);
        if (geteuid() != 0)
            return fail(QStringLiteral(
                "the PDF printer's backend runs only under a scheduler started as root"));
        const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
        if (!QFile::exists(ppd) || !QFile::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")))
            return fail(QStringLiteral("the PDF printer (cups-pdf) is not installed"));
        if (tool(QStringLiteral("pdfinfo")).isEmpty() || tool(QStringLiteral("pdftoppm")).isEmpty())
            return fail(QStringLiteral("pdfinfo and pdftoppm (poppler-utils) are not installed"));
        QString error;
        if (run(QStringLiteral("lpadmin"), {"-p", "meter-pdf", "-E", "-v", "cups-pdf:/", "-P", ppd},
                &error)
                .isNull() ||
            run(QStringLiteral("lpadmin"), {"-d", "meter-pdf"}, &error).isNull())
            return fail(QStringLiteral("lpadmin: ") + error);
        return true;
    }

    // The PDF printer's pages of this user's jobs, with when each was last
    // written: a new job may reuse the name of an old one's page.
    static QMap<QString, QDateTime> pdfFiles()
    {
        QStringList dirs{QStringLiteral("/var/spool/cups-pdf/ANONYMOUS")};
        if (const passwd* user = getpwuid(geteuid()))
            dirs << QString::fromLocal8Bit(user->pw_dir) + QStringLiteral("/PDF");
        QMap<QString, QDateTime> files;
        for (const QString& dir : dirs)
            for (const QFileInfo& info :
                 QDir(dir).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
                files.insert(info.absoluteFilePath(), info.lastModified());
        return files;
    }

    // A page written since before was taken, once the backend has written the
    // PDF's end and the queue holds no job any more (a busy machine may take
    // its time); empty when none was complete within timeoutMs.
    static QString waitForNewPdf(const QMap<QString, QDateTime>& before, int timeoutMs)
    {
        QString pdf;
        const auto complete = [&pdf] {
            QFile file(pdf);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            const bool ended = file.readAll().trimmed().endsWith("%%EOF");
            return ended &&
                   run(QStringLiteral("lpstat"), {QStringLiteral("-o")}).trimmed().isEmpty();
        };
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            const QMap<QString, QDateTime> now = pdfFiles();
            for (auto file = now.cbegin(); file != now.cend(); ++file)
                if (!before.contains(file.key()) || before.value(file.key()) != file.value())
                    pdf = file.key();
            if (!pdf.isEmpty() && complete())
                return pdf;
            QTest::qWait(200);
        }
        return QString();
    }

    // The first page of a PDF as an image at dpi dots per inch (written
    // beside stem); null when it cannot be made.
    static QImage renderPage(const QString& pdf, const QString& stem, int dpi)
    {
        if (run(QStringLiteral("pdftoppm"),
                {"-png", "-r", QString::number(dpi), "-singlefile", pdf, stem})
                .isNull())
            return QImage();
        return QImage(stem + QStringLiteral(".png"));
    }

    // What is wrong with a landscape job that printed the window into
    // printed on sheet: its long side must run along the sheet's long side,
    // whichever way the sheet itself is described, and nearly fill it.
    // Empty when nothing is.
    static QString landscapeProblem(const QSize& sheet, const QRect& printed)
    {
        const bool sheetIsWide = sheet.width() > sheet.height();
        const bool along =
            sheetIsWide ? printed.width() > printed.height() : printed.height() > printed.width();
        const bool fills = std::max(printed.width(), printed.height()) >
                           0.8 * std::max(sheet.width(), sheet.height());
        if (printed.isValid() && along && fills)
            return QString();
        return QStringLiteral("sheet %1 x %2, printed window %3 x %4")
            .arg(sheet.width())
            .arg(sheet.height())
            .arg(printed.width())
            .arg(printed.height());
    }

private:
    bool fail(const QString& problem)
    {
        m_problem = problem;
        return false;
    }
    static bool writeFile(const QString& path, const QString& text)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
    }

    QTemporaryDir m_folder;
    const QString m_root;
    QProcess m_cupsd;
    QString m_problem;
};

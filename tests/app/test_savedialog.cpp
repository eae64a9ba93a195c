// The program's Save dialog as the user meets it: Qt's own file dialog,
// driven through its name field and its question before a file is replaced.
#include "qtopendialog.h"
#include "qtsavedialog.h"
#include "texts.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs step on the modal window of type T once it is the active one, from
// the event loop of whatever dialog is then open.
template <class T> void whenShown(std::function<void(T*)> step)
{
    // The timer lives on the heap and polls, because showSave() blocks in the dialog's own modal
    // loop; the step can only run from inside that loop, after this function has long returned.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        // activeModalWidget() only returns the window once it is shown and on top. The cast skips
        // any other kind of window, so a QMessageBox above a QFileDialog does not match a
        // QFileDialog step.
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // The timer is stopped before the step so the step runs exactly once. deleteLater() is
            // needed because this code is still inside the timer's own timeout slot.
            timer->stop();
            timer->deleteLater();
            // The step may itself open a nested modal window, such as the replace question, and
            // block here until it closes.
            step(window);
        }
    });
    timer->start();
}

} // namespace

// Each slot opens a real Qt dialog and answers it through whenShown() steps that are armed before
// the blocking show call.
class TestSaveDialog : public QObject
{
    Q_OBJECT
private slots:
    void typedNameGetsExtensionAndReplacingIsAsked_data();
    void typedNameGetsExtensionAndReplacingIsAsked();
    void opensInDocumentsThenWhereTheUserLastSaved();
    void openDialogChoosesAnExistingFileFromDocumentsThenTheLastFolder();
};

void TestSaveDialog::typedNameGetsExtensionAndReplacingIsAsked_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");                       // null: the proposed name is kept
    QTest::addColumn<QString>("existing");                    // a file there before; empty: none
    QTest::addColumn<QMessageBox::StandardButton>("replace"); // the answer to the question
    QTest::addColumn<QString>("chosen");                      // empty: cancelled

    // The filter texts come from the program's language table, so the expected names follow its
    // current texts.
    const QString csv = lang::text(lang::TXT_EXPORT_FILTER);
    const QString txt = lang::text(lang::TXT_REPORT_FILTER);
    // The proposal row uses the CSV filter, so the expected result is the proposed name plus
    // ".csv".
    const QString proposal = lang::text(lang::TXT_EXPORT_PROPOSED_NAME) + QStringLiteral(".csv");
    QTest::newRow("export: .csv added") << csv << "export1"
                                        << "" << QMessageBox::NoButton << "export1.csv";
    QTest::newRow("report: .txt added") << txt << "report1"
                                        << "" << QMessageBox::NoButton << "report1.txt";
    QTest::newRow("an extension typed stays") << csv << "data.dat"
                                              << "" << QMessageBox::NoButton << "data.dat";
    QTest::newRow("the proposed name")
        << csv << QString() << "" << QMessageBox::NoButton << proposal;
    // Yes on the question lets the existing file be chosen, so its full path is returned.
    QTest::newRow("replacing a file after Yes") << csv << "old"
                                                << "old.csv" << QMessageBox::Yes << "old.csv";
    // No leaves the file dialog open, and the test then cancels it, so the expected path is empty.
    QTest::newRow("No keeps the file; then cancelled") << txt << "old"
                                                       << "old.txt" << QMessageBox::No << "";
}

void TestSaveDialog::typedNameGetsExtensionAndReplacingIsAsked()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(QMessageBox::StandardButton, replace);
    QFETCH(QString, chosen);

    // The folder and any file made in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    if (!existing.isEmpty()) {
        QFile file(dir.filePath(existing));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }

    QtSaveDialog dialog;
    dialog.setTitle(QStringLiteral("Export to CSV"));
    dialog.setFilter(filter);
    dialog.setProposedName(lang::text(lang::TXT_EXPORT_PROPOSED_NAME));

    QString shownTitle;
    QString proposed;
    bool asked = false;
    // The step is armed before showSave(), which does not return until the dialog closes.
    whenShown<QFileDialog>([&](QFileDialog* files) {
        shownTitle = files->windowTitle();
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        proposed = name->text();
        // The user goes to the test's folder, keeping the name.
        files->setDirectory(dir.path());
        name->setText(proposed);
        // isNull() rather than isEmpty() marks the row that keeps the proposal, which passes
        // QString().
        if (!typed.isNull())
            name->setText(typed);
        if (replace != QMessageBox::NoButton) {
            // The question is modal and appears inside the Return key press below, so its answer
            // must be armed first.
            whenShown<QMessageBox>([&](QMessageBox* question) {
                asked = true;
                if (replace == QMessageBox::No)
                    whenShown<QFileDialog>([](QFileDialog* still) { still->reject(); });
                question->button(replace)->click();
            });
        }
        // Return accepts the name. When the file exists, the replace question opens and blocks
        // here until the armed step clicks its answer.
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString path = dialog.showSave();

    QCOMPARE(shownTitle, QStringLiteral("Export to CSV"));
    // The field showed the proposed name joined by a dot to the suffix filterSuffix() takes from
    // the filter.
    QCOMPARE(proposed, lang::text(lang::TXT_EXPORT_PROPOSED_NAME) + u'.' +
                           output::SaveDialog::filterSuffix(filter));
    // The question is asked exactly in the rows that supply an answer to it.
    QCOMPARE(asked, replace != QMessageBox::NoButton);
    // A chosen file comes back as a full path in the test folder; a cancel gives a null string.
    QCOMPARE(path, chosen.isEmpty() ? QString() : dir.filePath(chosen));
    if (!existing.isEmpty()) {
        QFile file(dir.filePath(existing));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("kept")); // the dialog only chooses
    }
}

// Never in the folder the program was started from (on Windows the program's
// own, which a user cannot write): the Documents folder first, then the
// folder of the file saved last in this run.
void TestSaveDialog::opensInDocumentsThenWhereTheUserLastSaved()
{
    // A fake home containing Documents makes the standard Documents location resolve inside the
    // test folder.
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    const QByteArray formerHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    // Unsetting this lets the Documents location fall back to the fake HOME's Documents folder.
    qunsetenv("XDG_DOCUMENTS_DIR");
    // HOME is put back when the test ends, even after a failed check.
    const auto restore = qScopeGuard([&] { qputenv("HOME", formerHome); });
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY2(documents.startsWith(home.path()), qPrintable(documents));
    QVERIFY(QDir().mkpath(documents));

    QTemporaryDir elsewhere;
    QtSaveDialog dialog;
    dialog.setFilter(lang::text(lang::TXT_EXPORT_FILTER));
    // Runs one Save dialog. It records the folder the dialog opened in, then cancels on an empty
    // path or types the full path and presses Return.
    const auto save = [&](const QString& path, QString* openedIn) {
        whenShown<QFileDialog>([&, path, openedIn](QFileDialog* files) {
            *openedIn = files->directory().absolutePath();
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            if (path.isEmpty()) {
                files->reject();
                return;
            }
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
        return dialog.showSave();
    };
    QString openedIn;
    // A cancel in the first run still reports the start folder, which is Documents.
    QCOMPARE(save(QString(), &openedIn), QString());
    QCOMPARE(openedIn, QDir(documents).absolutePath());
    const QString chosen = elsewhere.filePath(QStringLiteral("run1.csv"));
    // The path is typed in full, so the dialog saves outside the folder it opened in.
    QCOMPARE(save(chosen, &openedIn), chosen);
    QCOMPARE(openedIn, QDir(documents).absolutePath());
    // After a save in elsewhere, the next dialog opens there.
    QCOMPARE(save(QString(), &openedIn), QString());
    QCOMPARE(openedIn, QDir(elsewhere.path()).absolutePath());
}

// The Open dialog: the CSV filter first, all files beside it; it opens in
// Documents, then where the user last opened a file.
void TestSaveDialog::openDialogChoosesAnExistingFileFromDocumentsThenTheLastFolder()
{
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    const QByteArray formerHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_DOCUMENTS_DIR");
    const auto restore = qScopeGuard([&] { qputenv("HOME", formerHome); });
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QDir().mkpath(documents));

    QTemporaryDir elsewhere;
    const QString existing = elsewhere.filePath(QStringLiteral("run1.csv"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QtOpenDialog dialog;
    const QStringList filters{lang::text(lang::TXT_OPEN_FILTER),
                              lang::text(lang::TXT_OPEN_ALL_FILES)};
    dialog.setTitle(lang::text(lang::TXT_OPEN_DIALOG_TITLE));
    dialog.setFilters(filters);
    // Types path into the name field and presses Return; an empty one
    // cancels.
    QString title;
    QStringList shownFilters;
    // Works the same way as the save helper above, but also records the title and filters the
    // dialog showed.
    const auto open = [&](const QString& path, QString* openedIn) {
        whenShown<QFileDialog>([&, path, openedIn](QFileDialog* files) {
            *openedIn = files->directory().absolutePath();
            title = files->windowTitle();
            shownFilters = files->nameFilters();
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // A missing name field cancels here instead of failing the check, so the path
            // comparison below is what reports it.
            if (path.isEmpty() || !name) {
                files->reject();
                return;
            }
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
        return dialog.showOpen();
    };
    QString openedIn;
    QCOMPARE(open(QString(), &openedIn), QString());
    QCOMPARE(openedIn, QDir(documents).absolutePath());
    // Opening an existing file returns its path unchanged; this dialog still opened in Documents.
    QCOMPARE(open(existing, &openedIn), existing);
    QCOMPARE(openedIn, QDir(documents).absolutePath());
    QCOMPARE(open(QString(), &openedIn), QString());
    // The folder of the file opened last is where the next Open dialog starts.
    QCOMPARE(openedIn, QDir(elsewhere.path()).absolutePath());
    QCOMPARE(title, lang::text(lang::TXT_OPEN_DIALOG_TITLE));
    // The filters are shown in the order given, with the CSV filter first.
    QCOMPARE(shownFilters, filters);
}

// QTEST_MAIN creates the QApplication that the widgets and the timers' event loop need.
QTEST_MAIN(TestSaveDialog)
#include "test_savedialog.moc"

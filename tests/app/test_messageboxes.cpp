// The message boxes the program asks and tells through: plain text, and
// Qt's own button texts in the edition's language, from Qt's translations as
// the program loads them.
#include "edition.h"
#include "messageboxsink.h"
#include "qttranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>

// Registers the edition type so the data function can put it in a column and QFETCH can read it
// back.
Q_DECLARE_METATYPE(lang::Edition)

namespace {

// Runs look on the box the sink shows, then closes it with its last button.
void whenShown(const std::function<void(QMessageBox&)>& look)
{
    // A zero-delay timer fires only once the event loop runs, and the loop runs while the sink's
    // modal box is up. So whenShown must be called just before askYesNo or showMessage, or the
    // timer finds no box.
    QTimer::singleShot(0, [look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // QVERIFY returns only from this lambda, not from the test slot. The failure is still
        // recorded against the row being run.
        QVERIFY(box);
        look(*box);
        // A question shows two buttons and is left with No; a message shows one and is left with
        // OK. Leaving with No means no row's answer can be taken as a Yes.
        box->button(box->buttons().size() > 1 ? QMessageBox::No : QMessageBox::Ok)->click();
    });
}

// Collects the texts of the buttons the box shows, leaving out any it holds but hides.
QStringList buttonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (const QAbstractButton* button : box.buttons())
        if (button->isVisibleTo(&box))
            texts << button->text();
    // Sorted so the comparison does not depend on how the style orders the buttons. German Yes and
    // No give {"&Ja", "&Nein"}.
    texts.sort();
    return texts;
}

} // namespace

class TestMessageBoxes : public QObject
{
    Q_OBJECT
private slots:
    void buttonsSpeakTheEditionsLanguage_data();
    void buttonsSpeakTheEditionsLanguage();
    void textsAreShownAsTheyAre();
    void onlyAButtonAnswersYesOrNo_data();
    void onlyAButtonAnswersYesOrNo();
};

void TestMessageBoxes::buttonsSpeakTheEditionsLanguage_data()
{
    QTest::addColumn<lang::Edition>("edition");
    QTest::addColumn<QStringList>("question"); // the Yes and No buttons, sorted
    QTest::addColumn<QStringList>("message");  // the OK button
    // Each row is already sorted the way buttonTexts sorts. The & marks the mnemonic letter, as
    // Qt's texts carry it.
    QTest::newRow("English") << lang::Edition::English << QStringList{"&No", "&Yes"}
                             << QStringList{"OK"};
    QTest::newRow("German") << lang::Edition::German << QStringList{"&Ja", "&Nein"}
                            << QStringList{"OK"};
    // Turkish translates OK as well, while German keeps "OK".
    QTest::newRow("Turkish") << lang::Edition::Turkish << QStringList{"&Evet", "&Hayır"}
                             << QStringList{"Tamam"};
}

void TestMessageBoxes::buttonsSpeakTheEditionsLanguage()
{
    QFETCH(lang::Edition, edition);
    QFETCH(QStringList, question);
    QFETCH(QStringList, message);
    auto* app = QCoreApplication::instance();
    // Deletes every QTranslator under the application when the row ends, whether it passed or
    // failed. A QTranslator takes itself out of the application when deleted, so one edition's
    // texts do not carry into the next row.
    const auto uninstall = qScopeGuard([app] { qDeleteAll(app->findChildren<QTranslator*>()); });
    // A missing translation fails here with the package named, rather than showing up as wrong
    // button texts further on.
    QVERIFY2(installQtTranslations(*app, edition),
             "Qt's translations are missing (qt6-translations-l10n)");

    MessageBoxSink sink;
    QStringList shown;
    // Set again before each sink call, because each timer fires only once.
    whenShown([&shown](QMessageBox& box) { shown = buttonTexts(box); });
    sink.askYesNo(QStringLiteral("meter"), QStringLiteral("?"));
    QCOMPARE(shown, question);
    whenShown([&shown](QMessageBox& box) { shown = buttonTexts(box); });
    sink.showMessage(QStringLiteral("meter"), QStringLiteral("!"));
    QCOMPARE(shown, message);
}

// Texts carry file names and what a file held: markup in them is shown as
// it is, never rendered.
void TestMessageBoxes::textsAreShownAsTheyAre()
{
    // Markup that would change how the box looks if taken as rich text. A plain-text box shows
    // these characters one for one.
    const QString text = QStringLiteral("<h1 style=\"font-size:900px\">10:00</h1><img src=x>");
    MessageBoxSink sink;
    // The same check runs on a question and on a message.
    for (const bool asking : {true, false}) {
        // Starts at RichText, so a look that never ran fails the comparison rather than passing by
        // default.
        Qt::TextFormat format = Qt::RichText;
        QString shown;
        whenShown([&](QMessageBox& box) {
            format = box.textFormat();
            shown = box.text();
        });
        if (asking)
            sink.askYesNo(QStringLiteral("meter"), text);
        else
            sink.showMessage(QStringLiteral("meter"), text);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, text);
    }
}

// The five ways a user can end the question. Only the Yes and No buttons may give yes or no, and
// Return is the default.
enum class Act { pressYes, pressNo, escape, closeBox, returnKey };
Q_DECLARE_METATYPE(Act)
using Answer = YesNoQuestion::Answer;
Q_DECLARE_METATYPE(Answer)

// Escape and closing the box are "not now", never No: No may end the program
// and remove what the question protects. Return takes the default, Yes.
void TestMessageBoxes::onlyAButtonAnswersYesOrNo_data()
{
    QTest::addColumn<lang::Edition>("edition");
    QTest::addColumn<Act>("act");
    QTest::addColumn<Answer>("answer");
    const std::pair<const char*, lang::Edition> editions[] = {{"English", lang::Edition::English},
                                                              {"German", lang::Edition::German},
                                                              {"Turkish", lang::Edition::Turkish}};
    for (const auto& [name, edition] : editions) {
        const QByteArray e(name);
        // Rows are named like "German: Escape": five acts for each of the three editions, fifteen
        // rows in all.
        QTest::newRow(e + ": Yes") << edition << Act::pressYes << Answer::yes;
        QTest::newRow(e + ": No") << edition << Act::pressNo << Answer::no;
        QTest::newRow(e + ": Escape") << edition << Act::escape << Answer::notNow;
        QTest::newRow(e + ": box closed") << edition << Act::closeBox << Answer::notNow;
        QTest::newRow(e + ": Return") << edition << Act::returnKey << Answer::yes;
    }
}

void TestMessageBoxes::onlyAButtonAnswersYesOrNo()
{
    QFETCH(lang::Edition, edition);
    QFETCH(Act, act);
    QFETCH(Answer, answer);
    auto* app = QCoreApplication::instance();
    const auto uninstall = qScopeGuard([app] { qDeleteAll(app->findChildren<QTranslator*>()); });
    // The result is not checked here, because buttonsSpeakTheEditionsLanguage already fails when
    // translations are missing. These rows find the buttons by their standard role, not by their
    // text.
    installQtTranslations(*app, edition);

    MessageBoxSink sink;
    QStringList visible;
    // Runs once askYesNo has its box up. It first records which buttons are shown, then performs
    // the row's act.
    QTimer::singleShot(0, [act, &visible] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        // A visible button counts as "Yes" only if it is the Yes standard button, and as "No"
        // otherwise. Any extra visible button therefore shows up as an extra "No" in the final
        // comparison.
        for (QAbstractButton* button : box->buttons())
            if (button->isVisibleTo(box))
                visible << (box->standardButton(button) == QMessageBox::Yes ? QStringLiteral("Yes")
                                                                            : QStringLiteral("No"));
        switch (act) {
        case Act::pressYes:
            box->button(QMessageBox::Yes)->click();
            break;
        case Act::pressNo:
            box->button(QMessageBox::No)->click();
            break;
        case Act::escape:
            // The key goes straight to the box, so the box's own key handling decides what Escape
            // and Return mean.
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case Act::closeBox:
            box->close();
            break;
        case Act::returnKey:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        }
        // A box that ignored the act is closed here, or the test would hang.
        if (box->isVisible())
            QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Yes)->click(); });
    });
    // Blocks until the timer's act ends the box, then compares the answer. If the fallback had to
    // click Yes for an ignored act, the answer is yes and fails the Escape and close rows.
    QCOMPARE(sink.askYesNo(QStringLiteral("meter"), QStringLiteral("?")), answer);
    visible.sort();
    // Exactly one Yes and one No must be visible. No Cancel or other button stands in for Escape.
    QCOMPARE(visible, (QStringList{QStringLiteral("No"), QStringLiteral("Yes")}));
}

// QTEST_MAIN builds a QApplication, which the message boxes and activeModalWidget need.
QTEST_MAIN(TestMessageBoxes)
#include "test_messageboxes.moc"

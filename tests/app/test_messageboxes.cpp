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

Q_DECLARE_METATYPE(lang::Edition)

namespace {

// Runs look on the box the sink shows, then closes it with its last button.
void whenShown(const std::function<void(QMessageBox&)>& look)
{
    QTimer::singleShot(0, [look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        look(*box);
        box->buttons().last()->click();
    });
}

QStringList buttonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (const QAbstractButton* button : box.buttons())
        texts << button->text();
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
};

void TestMessageBoxes::buttonsSpeakTheEditionsLanguage_data()
{
    QTest::addColumn<lang::Edition>("edition");
    QTest::addColumn<QStringList>("question"); // the Yes and No buttons, sorted
    QTest::addColumn<QStringList>("message");  // the OK button
    QTest::newRow("English") << lang::Edition::English << QStringList{"&No", "&Yes"}
                             << QStringList{"OK"};
    QTest::newRow("German") << lang::Edition::German << QStringList{"&Ja", "&Nein"}
                            << QStringList{"OK"};
    QTest::newRow("Turkish") << lang::Edition::Turkish << QStringList{"&Evet", "&Hayır"}
                             << QStringList{"Tamam"};
}

void TestMessageBoxes::buttonsSpeakTheEditionsLanguage()
{
    QFETCH(lang::Edition, edition);
    QFETCH(QStringList, question);
    QFETCH(QStringList, message);
    auto* app = QCoreApplication::instance();
    const auto uninstall = qScopeGuard([app] { qDeleteAll(app->findChildren<QTranslator*>()); });
    QVERIFY2(installQtTranslations(*app, edition),
             "Qt's translations are missing (qt6-translations-l10n)");

    MessageBoxSink sink;
    QStringList shown;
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
    const QString text = QStringLiteral("<h1 style=\"font-size:900px\">10:00</h1><img src=x>");
    MessageBoxSink sink;
    for (const bool asking : {true, false}) {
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

QTEST_MAIN(TestMessageBoxes)
#include "test_messageboxes.moc"

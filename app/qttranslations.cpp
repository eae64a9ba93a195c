/*
 * Loads Qt's base translations for the German and Turkish editions into one translator whose
 * parent is the application. It tries Qt's installed translations folder first, then a
 * translations folder beside the executable.
 */
#include "qttranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

namespace {

Q_LOGGING_CATEGORY(lcTranslations, "meter.translations", QtWarningMsg)

const char* languageOf(lang::Edition edition)
{
    switch (edition) {
    case lang::Edition::German:
        return "de";
    case lang::Edition::Turkish:
        return "tr";
    case lang::Edition::English:
        break;
    }
    // English yields null, which the caller takes as success with nothing to load.
    return nullptr;
}

} // namespace

bool installQtTranslations(QCoreApplication& app, lang::Edition edition)
{
    const char* language = languageOf(edition);
    if (!language)
        return true;
    const QString name = QStringLiteral("qtbase_") + QLatin1String(language);
    auto* translator = new QTranslator(&app);
    // The first folder where both loading and installing succeed wins; when either fails, the same
    // translator is tried in the next folder.
    for (const QString& folder :
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
          QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))}) {
        if (translator->load(name, folder) && QCoreApplication::installTranslator(translator))
            return true;
    }
    qCWarning(lcTranslations) << "Qt's translations" << name << "were not found;"
                              << "Qt's own texts stay English";
    // The translator was never installed, so it is deleted here rather than left with app until
    // exit.
    delete translator;
    return false;
}

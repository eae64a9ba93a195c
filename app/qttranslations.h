#pragma once

#include "edition.h"

class QCoreApplication;

// Qt's own texts (the buttons of message boxes, the Save dialog) in the
// edition's language: the German and Turkish editions load Qt's translations
// for their language (qtbase_de, qtbase_tr) from Qt's translations folder or
// from a "translations" folder beside the program; the English edition needs
// none. The translator belongs to app. False when they could not be found:
// Qt's texts then stay English.
bool installQtTranslations(QCoreApplication& app, lang::Edition edition);

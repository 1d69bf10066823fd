/*
 * Loads Qt's Japanese qtbase translations from Qt's translations folder into a translator owned by
 * the application and installs it; a failed load deletes the translator.
 */
#include "editor/qt/qt_translations.h"
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallQtTranslations(QCoreApplication& App)
{
    auto* Translator = new QTranslator(&App);
    if (!Translator->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete Translator;
        return false;
    }
    return QCoreApplication::installTranslator(Translator);
}

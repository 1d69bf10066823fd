#pragma once
#include <QCoreApplication>

// Gives Qt's own dialogs and buttons (file dialogs, Yes, No, Cancel) their
// Japanese texts, so that they read like the rest of the form. False when Qt's
// Japanese translations are not installed; the texts then stay English.
bool InstallQtTranslations(QCoreApplication& App);

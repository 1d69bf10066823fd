// The stage editor Vantorel: one editor at a time, one form.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include "base/startup.h"
#include "editor/editor_base.h"
#include "editor/qt/display_check.h"
#include "editor/qt/input_filter.h"
#include "editor/qt/medit_window.h"
#include "editor/qt/qt_translations.h"
#include "platform/core/safe_file.h"
#include "platform/core/single_instance.h"

int main(int argc, char** argv)
{
    // Exits with status 1 when DisplayNamed reports false, before any Qt object exists.
    if (!DisplayNamed())
        return 1;
    TSingleInstance Mutex("QUINCEY_003E");
    // A copy already holding the lock makes this one exit quietly with status 0.
    if (Mutex.HeldElsewhere())
        return 0;
    CatchDisplayFailure();
    QApplication App(argc, argv);
    DisplayOpened();
    QApplication::setApplicationName("Vantorel");
    if (!InstallQtTranslations(App))
        std::fprintf(stderr, "Vantorel: Qt's Japanese translations are not installed; its dialogs stay English.\n");
    // The lock is checked after QApplication exists, so a failure can be shown in a message box as
    // well as on stderr.
    if (!Mutex.Acquired()) {
        const std::string Text = "エディタが二重に起動されないためのロックファイルを作れません。\n" + Mutex.Error();
        std::fprintf(stderr, "Vantorel: %s\n", Text.c_str());
        QMessageBox::critical(nullptr, "Vantorel", QString::fromStdString(Text));
        return 1;
    }
    EditorBaseStartUp();
    RemoveLeftoverTempFiles(ExeDir);
    // The filter is declared before the window, which keeps a reference to it, so the filter
    // outlives the window.
    TInputFilter Input;
    App.installEventFilter(&Input);
    int Result = 0;
    {
        TMEditWindow MEdit(Input);
        MEdit.show();
        Result = App.exec();
    }
    EditorBaseShutDown();
    return Result;
}

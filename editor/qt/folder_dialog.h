#pragma once
#include <QWidget>
#include <string>

enum TRootFolder { rfDrives = 0, rfDeskTop = 1, rfNetWork = 2 };

// The folder browser: starts at the folder chosen last, else at StartFolder,
// else at its root.
class TFolderDialog {
public:
    // Name: the dialog's object name while it is open.
    TFolderDialog(QWidget* Owner, const char* Name);
    // True when the user chose a folder; Folder then holds it.
    bool Execute();

    TRootFolder RootFolder = rfDrives;
    std::string Title;
    std::string Folder;
    std::string StartFolder;

private:
    QWidget* Owner;
    const char* Name;
};

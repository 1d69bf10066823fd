#pragma once
#include <QWidget>
#include <string>

enum TRootFolder { rfDrives = 0, rfDeskTop = 1, rfNetWork = 2 };

// The folder browser: starts at the folder chosen last, else at its root.
class TFolderDialog {
public:
    explicit TFolderDialog(QWidget* Owner);
    // True when the user chose a folder; Folder then holds it.
    bool Execute();

    TRootFolder RootFolder = rfDrives;
    std::string Title;
    std::string Folder;

private:
    QWidget* Owner;
};

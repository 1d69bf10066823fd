#include "editor/qt/folder_dialog.h"
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include "editor/editor_base.h"

TFolderDialog::TFolderDialog(QWidget* Owner) : Title("フォルダーを選択して下さい。"), Owner(Owner) {}

bool TFolderDialog::Execute()
{
    QString Start = QDir::rootPath();
    if (RootFolder == rfDeskTop)
        Start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (FolderExists(Folder))
        Start = QString::fromStdString(Folder);
    const QString Chosen = QFileDialog::getExistingDirectory(Owner, QString::fromStdString(Title), Start);
    if (Chosen.isEmpty())
        return false;
    Folder = Chosen.toStdString();
    return true;
}

/*
 * A folder chooser built on QFileDialog in directory-only mode. Execute starts at the root, or at
 * the desktop when RootFolder is rfDeskTop. An existing StartFolder replaces that start, and an
 * existing Folder replaces it again. Folder is set, and true returned, only when the dialog is
 * accepted with a selection.
 */
#include "editor/qt/folder_dialog.h"
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include "editor/editor_base.h"

TFolderDialog::TFolderDialog(QWidget* Owner, const char* Name)
    : Title("フォルダーを選択して下さい。"), Owner(Owner), Name(Name)
{
}

bool TFolderDialog::Execute()
{
    QString Start = QDir::rootPath();
    if (RootFolder == rfDeskTop)
        Start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (FolderExists(StartFolder))
        Start = QString::fromStdString(StartFolder);
    if (FolderExists(Folder))
        Start = QString::fromStdString(Folder);
    QFileDialog Dialog(Owner, QString::fromStdString(Title), Start);
    Dialog.setObjectName(Name);
    Dialog.setFileMode(QFileDialog::Directory);
    Dialog.setOption(QFileDialog::ShowDirsOnly);
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return false;
    Folder = Dialog.selectedFiles().first().toStdString();
    return true;
}

/*
 * Declares the Qt window that hosts the TMEdit logic. It implements the TEditorHost calls through
 * which the logic asks questions, opens file and folder dialogs, and reports that its controls or
 * views changed. The window owns the logic through a unique pointer and keeps plain pointers to
 * child widgets that Qt parents to the window. The input filter is held by reference, so it must
 * outlive the window.
 */
#pragma once
#include <QWidget>
#include <memory>
#include "editor/editor_host.h"
#include "editor/medit.h"
#include "editor/qt/folder_dialog.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TAuthorEdit;
class TBitmapView;
class TInputFilter;

// The editor's window: the controls of the form around its logic TMEdit.
class TMEditWindow : public QWidget, public TEditorHost {
public:
    explicit TMEditWindow(TInputFilter& Input);
    ~TMEditWindow() override;

    TMEdit& Logic() { return *MEdit; }

    // TEditorHost
    bool AskYesNo(const std::string& Text) override;
    void ShowMessage(const std::string& Text) override;
    bool OpenFileDialog(const TFileDialogSpec& Spec, std::string& FileName) override;
    bool SaveFileDialog(const TFileDialogSpec& Spec, std::string& FileName) override;
    bool FolderDialog(std::string& Folder) override;
    void ControlsChanged() override;
    void ViewChanged() override;
    void FlushInput() override;
    void UpdateAndWait(int32_t Ms) override;

protected:
    void closeEvent(QCloseEvent* Event) override;
    // Escape leaves paste mode.
    void keyPressEvent(QKeyEvent* Event) override;

private:
    // Runs a handler of the logic; a file error it raises is shown, as the application would.
    template <class F>
    void Guard(F Handler);
    // Creates a button that never takes focus and whose click runs Handler on the logic under
    // Guard.
    QPushButton* Button(const char* Name, const char* Caption, const char* Hint, QRect Place,
                        void (TMEdit::*Handler)());
    QCheckBox* CheckBox(const char* Name, const char* Caption, const char* Hint, QRect Place);
    bool RunFileDialog(const TFileDialogSpec& Spec, bool Save, std::string& FileName);
    QString Edit1Edited(const QString& Typed, int& Cursor);
    void ShowEdit1Note();
    void BuildControls();

    // Owned by main; FlushInput and UpdateAndWait go through it.
    TInputFilter& Input;
    std::unique_ptr<TMEdit> MEdit;
    TFolderDialog FolderDialog1;
    // Null until BuildControls runs; ViewChanged checks Vmap, so a view change reported before
    // then is ignored.
    TBitmapView *Vmap = nullptr, *Chip = nullptr, *SelectedView = nullptr;
    QLabel *FileNameLabel = nullptr, *Edit1Note = nullptr;
    QPushButton *LetSave = nullptr, *ToPaste = nullptr, *BitBtn1 = nullptr, *Test = nullptr, *BitBtn2 = nullptr,
                *BitBtn3 = nullptr;
    QCheckBox *Entrance = nullptr, *ExitQ = nullptr, *Key = nullptr, *Center = nullptr, *NonPerfect = nullptr,
              *MINIOnly = nullptr, *WriteLevel = nullptr;
    QButtonGroup* NEH = nullptr;
    TAuthorEdit* Edit1 = nullptr;
};

#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A file dialog as the form asks for it. InitialPath is a file name, or a folder
// with a wildcard name ("/maps/*.NBP") to start there without a choice.
struct TFileFilter {
    std::string Name;
    std::string Pattern;
};

struct TFileDialogSpec {
    std::string Name;  // the dialog's component name
    std::string Title;
    std::string DefaultExt;
    std::vector<TFileFilter> Filters;
    int32_t FilterIndex = 0;
    std::string InitialPath;
};

// What the form's logic asks of its window: questions, messages, dialogs and
// repaints. The Qt form implements it; tests fake it.
class TEditorHost {
public:
    virtual ~TEditorHost() = default;
    // A confirmation box with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& Text) = 0;
    virtual void ShowMessage(const std::string& Text) = 0;
    // False when cancelled.
    virtual bool OpenFileDialog(const TFileDialogSpec& Spec, std::string& FileName) = 0;
    virtual bool SaveFileDialog(const TFileDialogSpec& Spec, std::string& FileName) = 0;
    // The folder dialog. It starts at its last choice, or at the folder Folder
    // holds when it has none; Folder receives the choice.
    virtual bool FolderDialog(std::string& Folder) = 0;
    // The control states of the form changed.
    virtual void ControlsChanged() = 0;
    // The map view or the selected chip changed.
    virtual void ViewChanged() = 0;
    // Drops the keyboard and mouse input still pending.
    virtual void FlushInput() = 0;
    // Shows the form as it stands; with Ms above 0 it also handles the pending
    // messages, the keyboard and mouse input among them dropped, and then waits
    // Ms milliseconds.
    virtual void UpdateAndWait(int32_t Ms) = 0;
};

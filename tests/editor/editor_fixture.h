#pragma once
#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include "base/startup.h"
#include "tests/base/scratch_dir.h"
#include "editor/editor_base.h"
#include "editor/medit.h"
#include "stage/core/board.h"

// A window that answers from a script and records what it was asked.
class TFakeHost : public TEditorHost {
public:
    std::deque<bool> Answers;             // Yes / No, in order; Yes when empty
    std::vector<std::string> Questions, Messages;
    std::deque<std::string> Files;        // chosen files in order; cancelled when empty
    std::vector<TFileDialogSpec> Dialogs;
    std::string Folder;                   // chosen folder; cancelled when empty
    int32_t Folders = 0;                  // folder dialogs shown
    int32_t Flushes = 0;
    std::function<void()> OnWait;         // runs in every wait that handles messages

    bool AskYesNo(const std::string& Text) override
    {
        Questions.push_back(Text);
        if (Answers.empty())
            return true;
        const bool A = Answers.front();
        Answers.pop_front();
        return A;
    }
    void ShowMessage(const std::string& Text) override { Messages.push_back(Text); }
    bool OpenFileDialog(const TFileDialogSpec& Spec, std::string& FileName) override { return Choose(Spec, FileName); }
    bool SaveFileDialog(const TFileDialogSpec& Spec, std::string& FileName) override { return Choose(Spec, FileName); }
    bool FolderDialog(std::string& Chosen) override
    {
        ++Folders;
        Chosen = Folder;
        return !Folder.empty();
    }
    void ControlsChanged() override {}
    void ViewChanged() override {}
    void FlushInput() override { ++Flushes; }
    void UpdateAndWait(int32_t Ms) override
    {
        if (Ms > 0 && OnWait)
            OnWait();
    }

private:
    bool Choose(const TFileDialogSpec& Spec, std::string& FileName)
    {
        Dialogs.push_back(Spec);
        if (Files.empty())
            return false;
        FileName = Files.front();
        Files.pop_front();
        return true;
    }
};

// The form's logic after FormCreate, with launches recorded instead of run.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EditorBaseStartUp();
        M = std::make_unique<TMEdit>(Host);
        M->FormCreate();
        M->Launch = [this](const TProgramCommand& Line) {
            Launched.push_back(Line);
            return true;
        };
    }
    void TearDown() override
    {
        M.reset();
        EditorBaseShutDown();
    }

    uint8_t& At(int32_t X, int32_t Y) { return M->EditMap[CellIndex(X, Y)]; }
    // Pixel (X, Y) of a picture as red in the low byte.
    static uint32_t Pixel(const TBitmapX& B, int32_t X, int32_t Y)
    {
        const uint8_t* P = B.Row(Y) + 3 * X;
        return uint32_t(P[2]) | uint32_t(P[1]) << 8 | uint32_t(P[0]) << 16;
    }
    // Whether the 20x20 chip of Code shows at view cell (VX, VY) of Picture.
    bool ShowsChip(const TBitmapX& Picture, int32_t VX, int32_t VY, uint8_t Code)
    {
        for (int32_t Y = 0; Y < ChipSize; ++Y)
            for (int32_t X = 0; X < ChipSize; ++X)
                if (Pixel(Picture, VX * ChipSize + X, VY * ChipSize + Y) !=
                    Pixel(*M->PB, (Code % 10) * ChipSize + X, (Code / 10) * ChipSize + Y))
                    return false;
        return true;
    }

    TFakeHost Host;
    std::unique_ptr<TMEdit> M;
    std::vector<TProgramCommand> Launched;
    ScratchDir Dir;
};

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include "base/other_user.h"
#include "editor/editor_error.h"
#include "platform/core/safe_file.h"
#include "stage/core/hist_file.h"
#include "stage/core/replay_file.h"
#include "tests/editor/editor_fixture.h"

// Every writer of a file that the author or the player keeps: the map save, the
// picture of the map, the save file HIST.DAT and the replay beside a test-played map.
namespace {

const std::vector<uint8_t> OldBytes = {1, 2, 3};

// What lies at a path, to tell that a refused save left it as it was.
struct TFileState {
    std::vector<uint8_t> Bytes;
    mode_t Mode = 0;
    ino_t Inode = 0;
    uid_t Owner = 0;
    bool operator==(const TFileState&) const = default;
};

TFileState StateOf(const std::string& Path)
{
    TFileState State;
    struct stat St{};
    if (lstat(Path.c_str(), &St) != 0)
        return State;
    std::ifstream In(Path, std::ios::binary);
    State.Bytes.assign(std::istreambuf_iterator<char>(In), {});
    State.Mode = St.st_mode;
    State.Inode = St.st_ino;
    State.Owner = St.st_uid;
    return State;
}

// The names in Folder that a save went through.
std::vector<std::string> TempFilesIn(const std::filesystem::path& Folder)
{
    std::vector<std::string> Found;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder))
        if (Entry.path().extension() == ".TMP")
            Found.push_back(Entry.path().filename().string());
    return Found;
}

class SavesTest : public EditorTest {
protected:
    struct TWriter {
        const char* Name;
        const char* Leaf;  // the name of the file it writes
        // Saves to Path: the message shown when the save was refused, empty when it was saved.
        std::function<std::string(const std::string& Path)> Save;
    };

    // The editor's SaveAnyway and Make BMP on a map named Path's folder and name.
    std::string EditorSave(const std::string& Path, void (TMEdit::*Click)())
    {
        M->CurrentFolder = FolderOf(Path);
        M->CurrentFileName = ChangeFileExt(ExtractFileName(Path), ".NBP");
        M->Modified = true;
        try {
            (M.get()->*Click)();
            return {};
        } catch (const EEditorError& E) {
            return std::string(E.what()) + (M->Modified ? "" : "\n(the map was marked saved)");
        }
    }

    const std::vector<TWriter> Writers = {
        {"the map save", "MAP.NBP", [this](const std::string& Path) { return EditorSave(Path, &TMEdit::LetSaveClick); }},
        {"the map's picture", "MAP.BMP", [this](const std::string& Path) { return EditorSave(Path, &TMEdit::BitBtn1Click); }},
        {"the save file", "HIST.DAT",
         [](const std::string& Path) {
             THistFile Hist;
             Hist.DataVersion = 3;
             Hist.StageCount = 2;
             std::string Message;
             return SaveHistory(Path, Hist, Message) ? std::string() : Message;
         }},
        {"the replay", "MAP.DID",
         [](const std::string& Path) {
             const std::string Map = ChangeFileExt(Path, ".NBP");
             TReplayRecorder Recorder;
             std::string Message;
             if (!Recorder.Create(Map, Message))
                 return Message;
             Recorder.RecordStep(0, dirRight);
             return Recorder.Finish(1, 1, 10, Map, Message) ? std::string() : Message;
         }},
    };
};

// A read-only file, another user's file that this user may not write, a missing
// folder and a link into one: each save is refused, the message names the file
// being saved with the system's reason and never a temp file, and nothing changes.
// A file of the user is still replaced whole, keeping its mode.
TEST_F(SavesTest, EveryWriterReplacesOnlyAFileThisUserMayWriteAndNamesTheFileItRefuses)
{
    struct TCase {
        const char* Name;
        std::function<std::string(const std::filesystem::path& Folder, const std::string& Leaf)> Place;  // the path saved
        const char* Cause;  // empty: saved
        bool ByOtherUser = false;
    };
    const TCase Cases[] = {
        {"a read-only file",
         [](const std::filesystem::path& Folder, const std::string& Leaf) {
             const std::string Path = (Folder / Leaf).string();
             std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(OldBytes.data()), 3);
             chmod(Path.c_str(), 0444);
             return Path;
         },
         "Permission denied"},
        {"another user's file",
         [](const std::filesystem::path& Folder, const std::string& Leaf) {
             const std::string Path = (Folder / Leaf).string();
             std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(OldBytes.data()), 3);
             chmod(Path.c_str(), 0644);
             // A folder where the other user may make and rename files.
             chmod(Folder.c_str(), 0777);
             return Path;
         },
         "Permission denied", true},
        {"a missing folder",
         [](const std::filesystem::path& Folder, const std::string& Leaf) { return (Folder / "gone" / Leaf).string(); },
         "No such file or directory"},
        {"a link into a missing folder",
         [](const std::filesystem::path& Folder, const std::string& Leaf) {
             std::filesystem::create_symlink("gone/" + Leaf, Folder / Leaf);
             return (Folder / Leaf).string();
         },
         "No such file or directory"},
        {"a file of the user",
         [](const std::filesystem::path& Folder, const std::string& Leaf) {
             const std::string Path = (Folder / Leaf).string();
             std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(OldBytes.data()), 3);
             chmod(Path.c_str(), 0640);
             return Path;
         },
         ""},
    };
    bool Skipped = false;
    for (const TWriter& Writer : Writers)
        for (const TCase& C : Cases) {
            SCOPED_TRACE(std::string(Writer.Name) + ", " + C.Name);
            if (C.ByOtherUser && geteuid() != 0) {
                Skipped = true;
                continue;
            }
            const std::filesystem::path Folder = Dir.Path / (std::string(Writer.Leaf) + "-" + C.Name);
            std::filesystem::create_directory(Folder);
            const std::string Path = C.Place(Folder, Writer.Leaf);
            const TFileState Before = StateOf(Path);
            const std::string Message = C.ByOtherUser ? AsOtherUser([&] { return Writer.Save(Path); }) : Writer.Save(Path);
            const TFileState After = StateOf(Path);
            EXPECT_TRUE(TempFilesIn(Folder).empty());
            if (*C.Cause == 0) {
                EXPECT_EQ(Message, "");
                EXPECT_NE(After.Bytes, Before.Bytes);
                EXPECT_NE(After.Inode, Before.Inode) << "replaced by a new file, not written over";
                EXPECT_EQ(After.Mode, Before.Mode);
                continue;
            }
            EXPECT_NE(Message.find(ShownPath(Path)), std::string::npos) << Message;
            EXPECT_TRUE(Message.ends_with(C.Cause)) << Message;
            EXPECT_EQ(Message.find(".TMP"), std::string::npos) << Message;
            EXPECT_EQ(Message.find("(the map was marked saved)"), std::string::npos);
            EXPECT_TRUE(After == Before) << "the file changed";
        }
    if (Skipped)
        GTEST_SKIP() << "another user's file needs root to be made";
}

}  // namespace

/*
 * Tests how a play picks its stage map. Normal play reads MapNNN entries from an archive built
 * here, plus the next stage's entry as a preview. The demo reads DEMOMAP, and test play and replay
 * read a map file by path. Failures return false with a message naming the entry or file, and, for
 * unreadable files, the path and the reason.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include "base/other_user.h"
#include "base/scratch_dir.h"
#include "board_picture.h"
#include "platform/core/safe_file.h"
#include "stage/core/map_source.h"

using namespace picture;

namespace {

// An archive of the named entries, laid out as the game reads it.
std::vector<uint8_t> Archive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& Entries)
{
    // A 64-byte header comes first, then one 40-byte table entry per map. Map data follow the
    // table, so each offset is the byte count reached so far.
    std::vector<uint8_t> Bytes(64 + 40 * Entries.size(), 0);
    Bytes[0] = '3';
    Bytes[8] = 'a';
    Bytes[16] = 'r';
    // The entry count is stored in one byte, so at most 255 entries fit.
    Bytes[48] = uint8_t(Entries.size());
    for (size_t i = 0; i < Entries.size(); ++i) {
        uint8_t* E = &Bytes[64 + 40 * i];
        std::memcpy(E, Entries[i].first.data(), Entries[i].first.size());
        // Each entry has its name from byte 0, the type "MAP" at 20, then offset and size as
        // 32-bit values in host byte order.
        std::memcpy(E + 20, "MAP", 3);
        const uint32_t Offset = uint32_t(Bytes.size()), Size = uint32_t(Entries[i].second.size());
        std::memcpy(E + 24, &Offset, 4);
        std::memcpy(E + 28, &Size, 4);
        Bytes.insert(Bytes.end(), Entries[i].second.begin(), Entries[i].second.end());
    }
    return Bytes;
}

const auto Stage0 = Map({"#####", "#@.E#", "#####"});
const auto Stage1 = Map({"######", "#@..X#", "######"});
const auto Demo = Map({"####", "#@E#", "####"});

class MapSource : public testing::Test {
protected:
    ScratchDir Dir;
    // Map002 is left out and Map003 is 120 zero bytes, giving one missing and one broken entry.
    TSAF Saf{Dir.Write("MIRVO.SAF", Archive({{"Map000", EncodeStageMap(Stage0)},
                                             {"Map001", EncodeStageMap(Stage1)},
                                             {"DEMOMAP", EncodeStageMap(Demo)},
                                             {"Map003", std::vector<uint8_t>(120, 0)}}))};
};

TEST_F(MapSource, NormalPlayTakesTheStageAndTheNextOnesPreview)
{
    TMapLoad L;
    std::string Message;
    // Stage 0 with 1 as the third argument also reads Map001 as a preview; Stage0's exit 'E' sits
    // at x = 3.
    ASSERT_TRUE(LoadPlayMap(pmNormal, 0, 1, "", Saf, L, Message)) << Message;
    EXPECT_EQ(L.Map.ExitX, 3);
    ASSERT_TRUE(L.HasPreview);
    // The preview shows the start '@' at (1,1) as floor and the exit wall 'X' at (4,1) as a
    // breakable wall.
    EXPECT_EQ(L.Preview[CellIndex(1, 1)], ccFloor);
    EXPECT_EQ(L.Preview[CellIndex(4, 1)], ccBreakWall);
}

TEST_F(MapSource, LastStageHasNoPreview)
{
    TMapLoad L;
    std::string Message;
    // With stage 1 and 1 as the third argument, no further entry is read.
    ASSERT_TRUE(LoadPlayMap(pmNormal, 1, 1, "", Saf, L, Message)) << Message;
    EXPECT_FALSE(L.HasPreview);
    EXPECT_EQ(L.Map.Board[CellIndex(4, 1)], ccBreakWall);
}

TEST_F(MapSource, DemoTakesItsOwnEntry)
{
    TMapLoad L;
    std::string Message;
    // The stage number plays no part for the demo.
    ASSERT_TRUE(LoadPlayMap(pmDemo, 10000, 1, "", Saf, L, Message)) << Message;
    EXPECT_EQ(L.Map.ExitX, 2);
    EXPECT_FALSE(L.HasPreview);
}

TEST_F(MapSource, MissingOrBrokenEntriesAreRefused)
{
    TMapLoad L;
    std::string Message;
    EXPECT_FALSE(LoadPlayMap(pmNormal, 2, 5, "", Saf, L, Message));
    EXPECT_NE(Message.find("Map002"), std::string::npos);
    EXPECT_FALSE(LoadPlayMap(pmNormal, 3, 5, "", Saf, L, Message));
    // This is a starts-with check: the broken entry's message begins with its name.
    EXPECT_EQ(Message.rfind("Map003", 0), 0u);
    // Map001 loads, but its preview, Map002, is absent, so the whole load fails.
    EXPECT_FALSE(LoadPlayMap(pmNormal, 1, 2, "", Saf, L, Message)) << "the next stage is missing";
}

TEST_F(MapSource, TestPlayReadsTheFile)
{
    const std::string Name = Dir.Write("mine.NBP", EncodeStageMap(Stage1));
    for (TPlayMode Mode : {pmTestPlay, pmReplay}) {
        TMapLoad L;
        std::string Message;
        // A map file's exit wall 'X' becomes the exit, here at x = 4.
        ASSERT_TRUE(LoadPlayMap(Mode, 9999, 1, Name, Saf, L, Message)) << Message;
        EXPECT_EQ(L.Map.ExitX, 4);
        EXPECT_FALSE(L.HasPreview);
    }
}

TEST_F(MapSource, OnlyAnExistingFileUnder300BytesGetsTheEarlierLayoutMessage)
{
    const std::string Old = "は、Version４以前のファイルです。\r一度LOAD→SAVEしてから、もう一度試してください。";
    // A 280-byte file and an empty file are both under 300 bytes, and each gets the earlier-layout
    // message prefixed with its base name.
    for (size_t Size : {280, 0}) {
        const std::string Short = Dir.Write("old.NBP", std::vector<uint8_t>(Size, ccFloor));
        TMapLoad L;
        std::string Message;
        EXPECT_FALSE(LoadPlayMap(pmTestPlay, 9999, 1, Short, Saf, L, Message));
        EXPECT_EQ(Message, "old.NBP" + Old) << Size;
    }
}

// The message a test play or replay of the map FileName gets, read as another user
// when this one reads every file whatever its mode.
std::string MessageFor(const std::string& FileName, const TSAF& Saf, bool ByOtherUser)
{
    // Each load must fail, and its message is what gets returned.
    auto Load = [&] {
        TMapLoad L;
        std::string Message;
        EXPECT_FALSE(LoadPlayMap(pmReplay, 9999, 1, FileName, Saf, L, Message));
        return Message;
    };
    return ByOtherUser ? AsOtherUser(Load) : Load();
}

// A map that cannot be read is told as it is: its name, then the path and the reason.
TEST_F(MapSource, AMapThatCannotBeReadIsToldWhyWithItsPath)
{
    std::filesystem::create_directory(Dir.Path / "dir.NBP");
    ASSERT_EQ(mkfifo(Dir.File("pipe.NBP").c_str(), 0600), 0);
    const std::string Locked = Dir.Write("locked.NBP", EncodeStageMap(Stage1));
    // Mode 0 makes the file unreadable, which shows only under another user, as the case's flag
    // selects.
    ASSERT_EQ(chmod(Locked.c_str(), 0), 0);
    std::string Deep = Dir.Path.string();
    // Path components of 200 characters are added until the path is longer than PATH_MAX, so
    // opening it fails for length.
    while (Deep.size() <= PATH_MAX)
        Deep += "/" + std::string(200, 'd');
    Deep += "/deep.NBP";
    const struct {
        std::string Path, Shown, Reason;
        bool ByOtherUser;
    } Cases[] = {
        {Dir.File("gone.NBP"), "gone.NBP", Dir.File("gone.NBP") + ": No such file or directory", false},
        {Locked, "locked.NBP", Locked + ": Permission denied", true},
        {Dir.File("dir.NBP"), "dir.NBP", Dir.File("dir.NBP") + ": is a folder, not a plain file", false},
        {Dir.File("pipe.NBP"), "pipe.NBP", Dir.File("pipe.NBP") + ": is a FIFO (named pipe), not a plain file", false},
        {Deep, "deep.NBP", ShownPath(Deep) + ": File name too long", false},
    };
    // Each message is the base name, then the fixed suffix, then the path with the system's
    // reason.
    for (const auto& C : Cases)
        EXPECT_EQ(MessageFor(C.Path, Saf, C.ByOtherUser), C.Shown + "は、読めませんでした。\r" + C.Reason);
}

}  // namespace

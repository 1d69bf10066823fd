#include <gtest/gtest.h>
#include <cstring>
#include "base/scratch_dir.h"
#include "board_picture.h"
#include "stage/core/map_source.h"

using namespace picture;

namespace {

// An archive of the named entries, laid out as the game reads it.
std::vector<uint8_t> Archive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& Entries)
{
    std::vector<uint8_t> Bytes(64 + 40 * Entries.size(), 0);
    Bytes[0] = '3';
    Bytes[8] = 'a';
    Bytes[16] = 'r';
    Bytes[48] = uint8_t(Entries.size());
    for (size_t i = 0; i < Entries.size(); ++i) {
        uint8_t* E = &Bytes[64 + 40 * i];
        std::memcpy(E, Entries[i].first.data(), Entries[i].first.size());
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
    TSAF Saf{Dir.Write("MIRVO.SAF", Archive({{"Map000", EncodeStageMap(Stage0)},
                                             {"Map001", EncodeStageMap(Stage1)},
                                             {"DEMOMAP", EncodeStageMap(Demo)},
                                             {"Map003", std::vector<uint8_t>(120, 0)}}))};
};

TEST_F(MapSource, NormalPlayTakesTheStageAndTheNextOnesPreview)
{
    TMapLoad L;
    std::string Message;
    ASSERT_TRUE(LoadPlayMap(pmNormal, 0, 1, "", Saf, L, Message)) << Message;
    EXPECT_EQ(L.Map.ExitX, 3);
    ASSERT_TRUE(L.HasPreview);
    EXPECT_EQ(L.Preview[CellIndex(1, 1)], ccFloor);
    EXPECT_EQ(L.Preview[CellIndex(4, 1)], ccBreakWall);
}

TEST_F(MapSource, LastStageHasNoPreview)
{
    TMapLoad L;
    std::string Message;
    ASSERT_TRUE(LoadPlayMap(pmNormal, 1, 1, "", Saf, L, Message)) << Message;
    EXPECT_FALSE(L.HasPreview);
    EXPECT_EQ(L.Map.Board[CellIndex(4, 1)], ccBreakWall);
}

TEST_F(MapSource, DemoTakesItsOwnEntry)
{
    TMapLoad L;
    std::string Message;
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
    EXPECT_EQ(Message.rfind("Map003", 0), 0u);
    EXPECT_FALSE(LoadPlayMap(pmNormal, 1, 2, "", Saf, L, Message)) << "the next stage is missing";
}

TEST_F(MapSource, TestPlayReadsTheFile)
{
    const std::string Name = Dir.Write("mine.NBP", EncodeStageMap(Stage1));
    for (TPlayMode Mode : {pmTestPlay, pmReplay}) {
        TMapLoad L;
        std::string Message;
        ASSERT_TRUE(LoadPlayMap(Mode, 9999, 1, Name, Saf, L, Message)) << Message;
        EXPECT_EQ(L.Map.ExitX, 4);
        EXPECT_FALSE(L.HasPreview);
    }
}

TEST_F(MapSource, ShortOrMissingFilesGetTheEarlierLayoutMessage)
{
    const std::string Old = "は、Version４以前のファイルです。\r一度LOAD→SAVEしてから、もう一度試してください。";
    const std::string Short = Dir.Write("old.NBP", std::vector<uint8_t>(280, ccFloor));
    TMapLoad L;
    std::string Message;
    EXPECT_FALSE(LoadPlayMap(pmTestPlay, 9999, 1, Short, Saf, L, Message));
    EXPECT_EQ(Message, "old.NBP" + Old);
    EXPECT_FALSE(LoadPlayMap(pmReplay, 9999, 1, Dir.File("gone.NBP"), Saf, L, Message));
    EXPECT_EQ(Message, "gone.NBP" + Old);
}

}  // namespace

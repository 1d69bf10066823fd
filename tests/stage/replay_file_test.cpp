/*
 * Tests the replay recorder and the replay file helpers against real files in a scratch folder.
 * TestPlay attaches a TReplayRecorder to a TStageRules in test-play mode, so each step that Play
 * makes reaches the temp file. Finish then writes the trailer and moves the temp file onto the
 * map's .DID name. The file layout is the step bytes, four 0xFF bytes, then the step count and the
 * score as four little-endian bytes each. The tests cover retries, undo and back-one, cleanup when
 * the play is left, the messages for a failed rename or a vanished folder, and the name, read and
 * decode helpers.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include "base/scratch_dir.h"
#include "board_picture.h"
#include "stage/core/replay_file.h"

using namespace picture;

namespace {

std::vector<uint8_t> ReadAll(const std::string& FileName)
{
    std::ifstream In(FileName, std::ios::binary);
    // Reads the whole file as bytes; a missing file gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(In), {});
}

const auto Corridor = Map({"#########", "#@......#", "#.......#", "#########"});

struct TestPlay {
    TReplayRecorder Recorder;
    TStageRules Rules;
    std::string MapName;

    // Create must succeed and Recorder must be set before Start, so that the play is recorded from
    // its first step.
    explicit TestPlay(const ScratchDir& Dir) : MapName(Dir.Write("room.NBP", EncodeStageMap(Corridor)))
    {
        std::string Message;
        EXPECT_TRUE(Recorder.Create(MapName, Message)) << Message;
        Rules.Recorder = &Recorder;
        Start(Rules, Corridor, pmTestPlay);
    }
    bool Finish(std::string& Message)
    {
        // HistoryLen - 1 is the number of stored moves, since History[0] holds no move.
        return Recorder.Finish(Rules.HistoryLen - 1, Rules.StepCount, Rules.StageScore, MapName, Message);
    }
};

TEST(ReplayFile, TempFileStartsWithPQBesideTheMap)
{
    ScratchDir Dir;
    TestPlay P(Dir);
    ASSERT_TRUE(P.Recorder.ReplayOpen());
    const std::filesystem::path Temp = P.Recorder.ReplayTempName();
    EXPECT_EQ(Temp.parent_path(), Dir.Path);
    EXPECT_EQ(Temp.filename().string().rfind("PQ", 0), 0u);
}

TEST(ReplayFile, ThreeStepsMakeAFifteenByteFile)
{
    ScratchDir Dir;
    TestPlay P(Dir);
    Play(P.Rules, "RDL");
    P.Rules.StageScore = 0x0102;
    std::string Message;
    ASSERT_TRUE(P.Finish(Message)) << Message;
    EXPECT_FALSE(P.Recorder.ReplayOpen());
    // Three step bytes, the 0xFF marker, step count 3, then the score 0x0102 stored low byte first
    // as 0x02, 0x01.
    const std::vector<uint8_t> Expected = {dirRight, dirDown, dirLeft, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0x02, 0x01, 0, 0};
    EXPECT_EQ(ReadAll(Dir.File("room.DID")), Expected);
    // After a successful Finish no temp file is left beside the map.
    EXPECT_EQ(Dir.Files(), (std::vector<std::string>{"room.DID", "room.NBP"}));
}

TEST(ReplayFile, RetryRewritesFromTheStartAndLeavesTheTail)
{
    ScratchDir Dir;
    TestPlay P(Dir);
    Play(P.Rules, "RRRRRRLLLLLLRRRRRRLL");  // 20 steps
    TLoadedMap L;
    std::string Message;
    ASSERT_TRUE(LoadStageMap(Corridor, "room", L, Message));
    // PlaceMap and BeginPlay restart the same stage on the same recorder, which then writes again
    // from byte 0.
    P.Rules.PlaceMap(L);
    P.Rules.BeginPlay();
    Play(P.Rules, "DRRU");
    ASSERT_TRUE(P.Finish(Message)) << Message;
    const std::vector<uint8_t> Bytes = ReadAll(Dir.File("room.DID"));
    // The file is not truncated: 4 new step bytes plus the 12-byte trailer cover bytes 0 to 15,
    // and the old steps 17 to 20 stay as bytes 16 to 19.
    ASSERT_EQ(Bytes.size(), 20u);
    EXPECT_EQ(std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + 4),
              (std::vector<uint8_t>{dirDown, dirRight, dirRight, dirUp}));
    EXPECT_EQ(std::vector<uint8_t>(Bytes.begin() + 16, Bytes.end()),
              (std::vector<uint8_t>{dirRight, dirRight, dirLeft, dirLeft}));
    // DecodeReplay stops at the trailer, so the leftover tail is never read as moves.
    const TReplay R = DecodeReplay(Bytes);
    EXPECT_EQ(R.Moves.size(), 4u);
    ASSERT_TRUE(R.HasTrailer);
    EXPECT_EQ(R.Trailer.Steps, 4);
}

TEST(ReplayFile, TrailerFollowsUndoAndBackOne)
{
    ScratchDir Dir;
    TestPlay P(Dir);
    Play(P.Rules, "RRD");
    // BackOne takes away the D, so the trailer counts 2 steps and only the two R bytes decode as
    // moves.
    ASSERT_TRUE(P.Rules.BackOne());
    std::string Message;
    ASSERT_TRUE(P.Finish(Message)) << Message;
    const TReplay R = DecodeReplay(ReadAll(Dir.File("room.DID")));
    EXPECT_EQ(R.Moves, (std::vector<uint8_t>{dirRight, dirRight}));
    EXPECT_EQ(R.Trailer.Steps, 2);
}

TEST(ReplayFile, FinishReplacesAnOlderReplay)
{
    ScratchDir Dir;
    Dir.Write("room.DID", std::vector<uint8_t>(50, 1));
    TestPlay P(Dir);
    Play(P.Rules, "R");
    std::string Message;
    ASSERT_TRUE(P.Finish(Message)) << Message;
    // One step byte plus the 12-byte trailer; the 50-byte older file is replaced, not overwritten
    // in place.
    EXPECT_EQ(ReadAll(Dir.File("room.DID")).size(), 13u);
}

TEST(ReplayFile, LeavingTheTestPlayLeavesNoFiles)
{
    for (int Way = 0; Way < 3; ++Way) {
        ScratchDir Dir;
        {
            TestPlay P(Dir);
            Play(P.Rules, "RR");
            // Way 0 abandons the play, way 1 drops the recording, and way 2 only lets P go out of
            // scope.
            if (Way == 0)
                P.Rules.Abandon();
            else if (Way == 1)
                P.Recorder.Drop();
            // Only way 2 still has the temp file open here, so the check below shows that
            // destroying the recorder removes it too.
            EXPECT_EQ(P.Recorder.ReplayOpen(), Way == 2);
        }
        EXPECT_EQ(Dir.Files(), std::vector<std::string>{"room.NBP"}) << Way;
    }
}

// A .DID that is a folder, a FIFO or a link to a FIFO is left as it is.
TEST(ReplayFile, AFailedRenameKeepsTheTempFileAndSaysSo)
{
    // The third case reports the same kind as the second, because the kind given is that of what
    // the link points to.
    const std::vector<std::pair<std::string, std::function<void(const ScratchDir&)>>> Cases = {
        {"a folder", [](const ScratchDir& D) { std::filesystem::create_directories(D.Path / "room.DID" / "inside"); }},
        {"a FIFO (named pipe)", [](const ScratchDir& D) { ASSERT_EQ(mkfifo(D.File("room.DID").c_str(), 0600), 0); }},
        {"a FIFO (named pipe)", [](const ScratchDir& D) {
             ASSERT_EQ(mkfifo(D.File("pipe").c_str(), 0600), 0);
             std::filesystem::create_symlink("pipe", D.Path / "room.DID");
         }},
    };
    for (const auto& [Kind, Place] : Cases) {
        ScratchDir Dir;
        Place(Dir);
        // canonical follows the link in the third case, so Target is the pipe itself, and the type
        // check below shows that it was not replaced.
        const std::string Target = std::filesystem::canonical(Dir.File("room.DID")).string();
        const std::string Named = Dir.File("room.DID");
        const auto Type = std::filesystem::status(Target).type();
        TestPlay P(Dir);
        Play(P.Rules, "RR");
        std::string Message;
        EXPECT_FALSE(P.Finish(Message));
        // Kept under the temp file's name with the .DID extension, so that no later run takes it for a leftover.
        const std::string Kept = P.Recorder.ReplayTempName();
        EXPECT_TRUE(Kept.ends_with(".DID")) << Kept;
        EXPECT_NE(Message.find(Kept), std::string::npos);
        EXPECT_EQ(Message, "リプレイファイル " + Named + " を保存できませんでした。\r記録は " + Kept +
                               " に残っています。\ris " + Kind + "; a save replaces only a plain file");
        // Two step bytes and the 12-byte trailer were written before the rename failed.
        EXPECT_EQ(ReadAll(Kept).size(), 14u);
        EXPECT_EQ(std::filesystem::status(Target).type(), Type) << Kind;
        // The map, the kept file and the untouched room.DID make three entries, plus the pipe when
        // room.DID is a link.
        EXPECT_EQ(Dir.Files().size(), 3u + std::filesystem::is_symlink(Dir.File("room.DID")));
    }
}

// The map's folder goes during the play: the message names the replay and says that
// the recording is lost, never the temp file that went with the folder.
TEST(ReplayFile, AFolderThatWentDuringThePlayIsNamedByTheReplay)
{
    ScratchDir Dir;
    std::filesystem::create_directory(Dir.Path / "maps");
    const std::string Map = Dir.Write("maps/room.NBP", EncodeStageMap(Corridor));
    TReplayRecorder Recorder;
    std::string Message;
    ASSERT_TRUE(Recorder.Create(Map, Message)) << Message;
    // RecordStep takes a zero-based index; Finish is then given one move and one step.
    Recorder.RecordStep(0, dirRight);
    // This also deletes the temp file that lay beside the map.
    std::filesystem::remove_all(Dir.Path / "maps");
    EXPECT_FALSE(Recorder.Finish(1, 1, 0, Map, Message));
    EXPECT_EQ(Message, "リプレイファイル " + Dir.File("maps/room.DID") +
                           " を保存できませんでした。\r記録は残せませんでした。\rNo such file or directory");
    // The removed folder took everything with it, and the failed Finish creates nothing in its
    // place.
    EXPECT_TRUE(Dir.Files().empty());
}

TEST(ReplayFile, NoTempFileMeansAnUnrecordedPlay)
{
    ScratchDir Dir;
    TReplayRecorder Recorder;
    std::string Message;
    // The folder gone does not exist, so no temp file can be made, and the message names the .DID
    // path with the system error.
    EXPECT_FALSE(Recorder.Create(Dir.File("gone/room.NBP"), Message));
    EXPECT_EQ(Message, "リプレイファイルを作れません。このテストプレイは記録されません。\r" + Dir.File("gone/room.DID") +
                           ": No such file or directory");
    EXPECT_FALSE(Recorder.ReplayOpen());
    TStageRules S;
    S.Recorder = &Recorder;
    // The play still runs with the unopened recorder attached and keeps counting its steps.
    Start(S, Corridor, pmTestPlay);
    Play(S, "RRD");
    EXPECT_EQ(S.StepCount, 3);
    Message.clear();
    // Finish without an open temp file fails but still reports why.
    EXPECT_FALSE(Recorder.Finish(3, 3, 0, Dir.File("gone/room.NBP"), Message));
    EXPECT_FALSE(Message.empty());
}

TEST(ReplayFile, NameTakesTheDidExtension)
{
    // Only the last extension of the file name is replaced, in any letter case; a dot in a folder
    // name is ignored, and a name without an extension gets .DID appended.
    const std::pair<const char*, const char*> Cases[] = {
        {"maps/room.NBP", "maps/room.DID"}, {"room.nbp", "room.DID"}, {"a.b/room", "a.b/room.DID"}, {"x.y.NBP", "x.y.DID"}};
    for (auto [Map, Did] : Cases)
        EXPECT_EQ(ReplayFileName(Map), Did) << Map;
}

TEST(ReplayFile, StepBytesAreReadOneAtATime)
{
    ScratchDir Dir;
    const std::string Name = Dir.Write("r.DID", {dirUp, dirPause, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0, 0, 0, 0});
    // ReadStepByte returns whatever byte is at the index without checking that it is a step, so
    // index 2 gives the first 0xFF of the marker.
    EXPECT_EQ(ReadStepByte(Name, 0), dirUp);
    EXPECT_EQ(ReadStepByte(Name, 1), dirPause);
    EXPECT_EQ(ReadStepByte(Name, 2), 0xFF);
    // -1 means there is no byte to read: an index at or past the end (the file is 14 bytes long),
    // a negative index or a missing file.
    EXPECT_EQ(ReadStepByte(Name, 14), -1);
    EXPECT_EQ(ReadStepByte(Name, -1), -1);
    EXPECT_EQ(ReadStepByte(Dir.File("none"), 0), -1);
}

TEST(ReplayFile, DecodeStopsAtTheFirstByteThatIsNoStep)
{
    struct Case {
        std::vector<uint8_t> Bytes;
        size_t Moves;
        bool Trailer;
    };
    // An empty input decodes to nothing. A full 12-byte trailer alone decodes with no moves. Bytes
    // 0 to 4 are all steps. 5 is no step, so decoding stops after the first byte. A marker
    // followed by only three bytes is too short for a trailer, so HasTrailer stays false.
    const Case Cases[] = {
        {{}, 0, false},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, 0, true},
        {{0, 1, 4, 3}, 4, false},
        {{0, 5, 1}, 1, false},
        {{2, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0}, 1, false},
    };
    for (const Case& C : Cases) {
        const TReplay R = DecodeReplay(C.Bytes);
        EXPECT_EQ(R.Moves.size(), C.Moves);
        EXPECT_EQ(R.HasTrailer, C.Trailer);
    }
}

}  // namespace

/*
 * Replays each stage's stored solution through a separate move-list program and reads its report.
 * For every map from 0 to the STAGENUM count, the archive's map must equal the stage text's
 * encoding, and the moves must clear it with no moves left over, perfectly where the text says so.
 * The demo map and demo steps are checked the same way, and a solution with its last move removed
 * must end with status 1. Map entries are written into a per-process temporary directory that is
 * removed after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "built_archive.h"
#include "tools/content/stage_text.h"

namespace {

struct TRun {
    // Stays -1 when the pipe, the fork or the wait fails, or when the child does not exit
    // normally.
    int Status = -1;
    std::string Output;
};

// Runs the move-list tool on a map file and a move list, with its output.
TRun PlayMoves(const std::string& MapFile, const std::string& Moves)
{
    TRun R;
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return R;
    pid_t Pid = fork();
    // The child sends both stdout and stderr into the pipe's write end and closes the original
    // descriptors. If execl returns, the child exits with 127.
    if (Pid == 0) {
        dup2(Pipe[1], STDOUT_FILENO);
        dup2(Pipe[1], STDERR_FILENO);
        close(Pipe[0]);
        close(Pipe[1]);
        execl(PLAYMOVES_PATH, PLAYMOVES_PATH, MapFile.c_str(), Moves.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent closes its write end, so read sees end of file once the child exits. Reading
    // everything before waitpid keeps the child from blocking on a full pipe.
    close(Pipe[1]);
    char Buffer[512];
    ssize_t N;
    while ((N = read(Pipe[0], Buffer, sizeof Buffer)) > 0)
        R.Output.append(Buffer, size_t(N));
    close(Pipe[0]);
    int Status = 0;
    // A failed fork gives Pid -1, which skips the wait.
    if (Pid > 0 && waitpid(Pid, &Status, 0) == Pid && WIFEXITED(Status))
        R.Status = WEXITSTATUS(Status);
    return R;
}

std::string Letters(const std::vector<uint8_t>& Moves)
{
    std::string S;
    for (uint8_t M : Moves)
        S += M <= dirPause ? "RLUDP"[M] : '?';
    return S;
}

class ContentSolutions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps concurrent runs in separate directories.
        Dir = std::filesystem::temp_directory_path() / ("mirvo-solutions-" + std::to_string(getpid()));
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    // The archive's map entry written out as a map file.
    std::string MapFile(const std::string& Entry)
    {
        std::vector<uint8_t> Bytes = EntryBytes(Entry);
        std::string Path = (Dir / (Entry + ".NBP")).string();
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before its path is used.
        std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
        return Path;
    }

    std::filesystem::path Dir;
};

} // namespace

TEST_F(ContentSolutions, EveryStageClearsWithItsSolutionThroughTheRules)
{
    std::vector<uint8_t> Count = EntryBytes("STAGENUM");
    ASSERT_EQ(Count.size(), 4u);
    // The count is read from the first byte of STAGENUM, and maps 0 through the count are checked.
    for (int32_t N = 0; N <= Count[0]; ++N) {
        const std::string Entry = StageMapEntryName(N);
        SCOPED_TRACE(Entry);
        TStageSource S = LoadStageText(MIRVO_SOURCE_DIR "/data/stages/" + Entry + ".txt");
        ASSERT_EQ(EntryBytes(Entry), EncodeStageMap(S.Map)) << "the archive's map is not the stage text";
        ASSERT_FALSE(S.Solution.empty());
        TRun R = PlayMoves(MapFile(Entry), Letters(S.Solution));
        EXPECT_EQ(R.Status, 0) << R.Output;
        EXPECT_NE(R.Output.find("result: cleared"), std::string::npos) << R.Output;
        // "unplayed" in the report means moves were left after the clear.
        EXPECT_EQ(R.Output.find("unplayed"), std::string::npos) << "moves after the clear\n" << R.Output;
        if (S.Perfect) {
            EXPECT_NE(R.Output.find("perfect: yes"), std::string::npos) << "the map allows a perfect clear\n"
                                                                       << R.Output;
        }
    }
}

TEST_F(ContentSolutions, DemoStepClearsDemoMap)
{
    std::vector<uint8_t> Steps = EntryBytes("DEMOSTEP");
    ASSERT_FALSE(Steps.empty());
    TRun R = PlayMoves(MapFile("DEMOMAP"), Letters(Steps));
    EXPECT_EQ(R.Status, 0) << R.Output;
    EXPECT_NE(R.Output.find("result: cleared"), std::string::npos) << R.Output;
    EXPECT_EQ(R.Output.find("unplayed"), std::string::npos) << "the demo reads on past its clear\n" << R.Output;
}

TEST_F(ContentSolutions, AStageThatIsNotClearedFails)
{
    TStageSource S = LoadStageText(MIRVO_SOURCE_DIR "/data/stages/Map000.txt");
    // Without its last move the stage is not cleared, and the program must exit with 1.
    S.Solution.pop_back();
    TRun R = PlayMoves(MapFile("Map000"), Letters(S.Solution));
    EXPECT_EQ(R.Status, 1) << R.Output;
    EXPECT_NE(R.Output.find("result: not cleared"), std::string::npos) << R.Output;
}

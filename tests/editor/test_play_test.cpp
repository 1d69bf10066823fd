/*
 * Tests how the editor hands a map or a replay to the game: the argument lists built for a test
 * play and for a replay, starting a program directly with no shell in between, the form's Test it,
 * Test File and Replay handlers, and that a second editor process ends at once while another holds
 * the single-instance name. The fixture tests run on EditorTest, whose Host supplies the answers
 * of file dialogs and questions and collects messages, and whose Launched collects each program
 * line the form hands on. SetUp points ExeDir at a fresh ed/ folder and clears the key table.
 * TearDown clears it again, so a Shift held in one test cannot send the next replay to the trace
 * program.
 */
#include <sys/wait.h>
#include <spawn.h>
#include <chrono>
#include <filesystem>
#include <thread>
#include "base/startup.h"
#include "editor/test_play.h"
#include "platform/core/keys.h"
#include "platform/core/single_instance.h"
#include "stage/core/stage_map.h"
#include "tests/editor/editor_fixture.h"
#include "base/scoped_variable.h"
#include "base/other_user.h"
#include "editor/editor_error.h"
#include "stage/core/cell_codes.h"

// The process's environment, copied by StartEditor for the child.
extern char** environ;

namespace {

// Calls Done up to 500 times, 10 ms apart, and returns true as soon as it holds, or false after
// about five seconds; used where another process must act first.
bool WaitFor(const std::function<bool()>& Done)
{
    for (int I = 0; I < 500; ++I) {
        if (Done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class TestPlayTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // ExeDir is shared state the form reads when it names the programs to start. Pointing it
        // at an ed/ folder under the test's scratch directory fixes the expected program paths and
        // keeps a TraceBMP22 folder made by a Shift replay inside that directory.
        ExeDir = AddBackslash(Dir.Path.string()) + "ed/";
        std::filesystem::create_directory(ExeDir);
        KeyTable().Clear();
    }
    void TearDown() override
    {
        KeyTable().Clear();
        EditorTest::TearDown();
    }
};

// The map path keeps its spaces and quotes as one argument, and a replay passes the map, then the
// replay file, as two arguments after the program.
TEST(TestPlayLines, MapAndReplayAreArgumentsOfTheirOwn)
{
    const TProgramCommand Test = TestPlayCommandLine("/ed/", "/maps/a b \"c\".NBP");
    EXPECT_EQ(Test.Program, "/ed/mirvo");
    EXPECT_EQ(Test.Args, (std::vector<std::string>{"/maps/a b \"c\".NBP"}));
    const TProgramCommand Replay = ReplayCommandLine("/ed/mirvotrace", "/maps/a.NBP", "/maps/a.DID");
    EXPECT_EQ(Replay.Program, "/ed/mirvotrace");
    EXPECT_EQ(Replay.Args, (std::vector<std::string>{"/maps/a.NBP", "/maps/a.DID"}));
}

TEST(TestPlayLines, ProgramsStartWithoutAShell)
{
    // The process id in the name keeps parallel runs of this test from sharing a folder.
    const std::filesystem::path Dir =
        std::filesystem::temp_directory_path() / ("mirvo-spawn-" + std::to_string(getpid()));
    std::filesystem::create_directories(Dir);
    // A name with a blank, a semicolon, a command substitution and quotes. A shell would split or
    // expand it, so a file with exactly this name shows that touch got it as one untouched
    // argument.
    const std::string Odd = (Dir / "a b;$(x) \"c\".NBP").string();
    ASSERT_TRUE(StartCommandLine({"/usr/bin/touch", {Odd}}));
    // The file appears only once the started process has run, so its existence is polled rather
    // than checked once.
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(Odd); }));
    // A path with no program behind it makes StartCommandLine report failure.
    EXPECT_FALSE(StartCommandLine({(Dir / "mirvo").string(), {Odd}}));
    std::filesystem::remove_all(Dir);
}

TEST_F(TestPlayTest, TestItSavesAndStartsTheGameOnTheMap)
{
    // The dialog answers with a file under the scratch folder; the click must write the map there
    // and start the game with that path as its only argument.
    const std::string Map = Dir.File("t.NBP");
    Host.Files = {Map};
    M->testClick();
    ASSERT_EQ(Launched.size(), 1u);
    EXPECT_EQ(Launched[0].Program, ExeDir + "mirvo");
    EXPECT_EQ(Launched[0].Args, (std::vector<std::string>{Map}));
    // The written map is checked as 313 bytes, so a launch without a save fails here.
    EXPECT_EQ(std::filesystem::file_size(Map), 313u);
}

// The file saved before is not the map on the form: when this save does not
// happen, nothing is played.
TEST_F(TestPlayTest, TestItStartsNothingWhenItsSaveDoesNot)
{
    // The first click saves and launches once; every case below must leave that single launch as
    // it is.
    const std::string Map = Dir.File("t.NBP");
    Host.Files = {Map};
    M->testClick();
    ASSERT_EQ(Launched.size(), 1u);
    // A folder with read and search rights but no write right, for owner and others alike.
    std::filesystem::create_directory(Dir.File("locked"));
    std::filesystem::permissions(Dir.File("locked"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec |
                                                         std::filesystem::perms::others_read |
                                                         std::filesystem::perms::others_exec);
    // Test it as the author does it: a failed save is shown, as the form shows it.
    const auto TestIt = [&] {
        try {
            M->testClick();
        } catch (const EEditorError& E) {
            Host.Messages.push_back(E.what());
        }
    };
    struct Case {
        const char* Name;
        std::deque<std::string> Files;
        std::deque<bool> Answers;
    };
    // Three ways for the save to fail: no file chosen, the overwrite question answered No, and a
    // path where the file cannot be created.
    const Case Cases[] = {
        {"dialog cancelled", {}, {}},
        {"overwrite refused", {Map}, {false}},
        {"read-only folder", {"/proc/t.NBP"}, {}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // A changed cell and Modified set, so the map must be saved before it can be played.
        At(4, 4) = ccBomb;
        M->Modified = true;
        Host.Files = C.Files;
        Host.Answers = C.Answers;
        TestIt();
        // Still one launch and still modified: the failed save neither started the game nor
        // counted as saved.
        EXPECT_EQ(Launched.size(), 1u);
        EXPECT_TRUE(M->Modified);
    }
    // A folder the author may not write to, as a user whom the folder's mode binds.
    const std::string Started = AsOtherUser([&] {
        Host.Files = {Dir.File("locked/t.NBP")};
        Host.Messages.clear();
        TestIt();
        // The counts come back as a string so they can be checked outside the other user's
        // context; "1 1" means no new launch and one error message shown.
        return std::to_string(Launched.size()) + " " + std::to_string(Host.Messages.size());
    });
    EXPECT_EQ(Started, "1 1");
}

TEST_F(TestPlayTest, TestFilePlaysTheChosenMapAndKeepsTheEditedOne)
{
    // The form's map is edited and marked modified; Test File must play another file without
    // saving or changing it.
    At(2, 2) = ccBomb;
    M->Modified = true;
    M->BitBtn2Click();  // cancelled
    EXPECT_TRUE(Launched.empty());
    Host.Files = {"/maps/x.NBP"};
    M->BitBtn2Click();
    // Both clicks opened a dialog; the second, which chose a file, opens on the current folder
    // with an *.NBP pattern.
    ASSERT_EQ(Host.Dialogs.size(), 2u);
    EXPECT_EQ(Host.Dialogs[1].Title, "MAPを指定して実行します。今のデータはそのままです。");
    EXPECT_EQ(Host.Dialogs[1].InitialPath, M->CurrentFolder + "*.NBP");
    ASSERT_EQ(Launched.size(), 1u);
    EXPECT_EQ(Launched[0].Program, ExeDir + "mirvo");
    EXPECT_EQ(Launched[0].Args, (std::vector<std::string>{"/maps/x.NBP"}));
    EXPECT_EQ(At(2, 2), ccBomb);
    // Exactly one input flush is recorded over both clicks.
    EXPECT_EQ(Host.Flushes, 1);
}

TEST_F(TestPlayTest, ReplayTakesTheMapOrTheReplayFileOfAPlayedMap)
{
    // a.NBP and a.DID both exist, while b.NBP has no replay file; the three clicks pick these
    // files in this order.
    const std::string Base = Dir.File("a");
    Dir.Write("a.NBP", EncodeStageMap(TStageMap{}));
    Dir.Write("a.DID", {0, 0, 255, 255, 255, 255, 2, 0, 0, 0, 0, 0, 0, 0});
    Dir.Write("b.NBP", EncodeStageMap(TStageMap{}));
    Host.Files = {Base + ".NBP", Base + ".DID", Dir.File("b.NBP")};
    M->BitBtn3Click();
    M->BitBtn3Click();
    M->BitBtn3Click();  // no replay file: nothing
    // The dialog opens on the replay filter, index 1 being *.DID, in the current folder.
    EXPECT_EQ(Host.Dialogs[0].FilterIndex, 1);
    EXPECT_EQ(Host.Dialogs[0].Filters[1].Pattern, "*.DID");
    EXPECT_EQ(Host.Dialogs[0].InitialPath, M->CurrentFolder + "*.DID");
    // Choosing a.NBP finds a.DID beside it, and choosing a.DID finds a.NBP, so both launches carry
    // the same two arguments.
    const TProgramCommand Expected{ExeDir + "mirvo", {Base + ".NBP", Base + ".DID"}};
    ASSERT_EQ(Launched.size(), 2u);
    for (const TProgramCommand& L : Launched) {
        EXPECT_EQ(L.Program, Expected.Program);
        EXPECT_EQ(L.Args, Expected.Args);
    }
    // Without Shift, no message is shown and no trace folder is made.
    EXPECT_TRUE(Host.Messages.empty());
    EXPECT_FALSE(std::filesystem::exists(ExeDir + "TraceBMP22"));
}

TEST_F(TestPlayTest, ExtensionsOfMapAndReplayMatchInAnyCase)
{
    const std::vector<uint8_t> Moves{0, 255, 255, 255, 255, 1, 0, 0, 0, 0, 0, 0, 0};
    Dir.Write("low.nbp", EncodeStageMap(TStageMap{}));
    Dir.Write("low.DID", Moves);
    Dir.Write("c.NBP", EncodeStageMap(TStageMap{}));
    Dir.Write("c.did", Moves);
    // A folder is no replay file.
    std::filesystem::create_directory(Dir.File("d.DID"));
    Dir.Write("d.NBP", EncodeStageMap(TStageMap{}));
    // Four picks: a lower-case map with an upper-case replay, an upper-case map, its lower-case
    // replay, and a map whose .DID is a folder. Only the first three launch.
    Host.Files = {Dir.File("low.nbp"), Dir.File("c.NBP"), Dir.File("c.did"), Dir.File("d.NBP")};
    for (size_t I = 0; I < 4; ++I)
        M->BitBtn3Click();
    ASSERT_EQ(Launched.size(), 3u);
    EXPECT_EQ(Launched[0].Args, (std::vector<std::string>{Dir.File("low.nbp"), Dir.File("low.DID")}));
    EXPECT_EQ(Launched[1].Args, (std::vector<std::string>{Dir.File("c.NBP"), Dir.File("c.did")}));
    // Picking c.did finds c.NBP beside it, giving the same arguments as picking c.NBP.
    EXPECT_EQ(Launched[2].Args, Launched[1].Args);
    // Without any map the game is given the usual name, and reports it missing.
    EXPECT_EQ(MapOfReplay(Dir.File("none")), Dir.File("none.NBP"));
}

TEST_F(TestPlayTest, ShiftHandsTheReplayToTheTraceProgram)
{
    Dir.Write("a.NBP", EncodeStageMap(TStageMap{}));
    Dir.Write("a.DID", {0, 255, 255, 255, 255, 1, 0, 0, 0, 0, 0, 0, 0});
    // Left Shift held in the key table makes Replay choose the trace program and create the
    // picture folder.
    KeyTable().SetKey(VK_LSHIFT, true);
    Host.Files = {Dir.File("a.DID")};
    M->BitBtn3Click();
    ASSERT_EQ(Host.Messages.size(), 1u);
    EXPECT_EQ(Host.Messages[0], "画面を保存しながらリプレイします");
    EXPECT_TRUE(FolderExists(ExeDir + "TraceBMP22"));
    ASSERT_EQ(Launched.size(), 1u);
    EXPECT_EQ(Launched[0].Program, ExeDir + "mirvotrace");
    EXPECT_EQ(Launched[0].Args, (std::vector<std::string>{Dir.File("a.NBP"), Dir.File("a.DID")}));

    // A trace folder that cannot be made is reported, and the replay still starts.
    std::filesystem::remove(ExeDir + "TraceBMP22");
    // A plain file now stands where the folder goes, so creating the folder fails.
    Dir.Write("ed/TraceBMP22", {1});
    Host.Files = {Dir.File("a.DID")};
    M->BitBtn3Click();
    // The first message comes from the replay above; this replay adds the announcement and the
    // failure report.
    ASSERT_EQ(Host.Messages.size(), 3u);
    EXPECT_EQ(Host.Messages[2], "Illeagl...");
    EXPECT_EQ(Launched.size(), 2u);
}

// A program that cannot be started is named; nothing else is said when it starts.
TEST_F(TestPlayTest, AProgramThatCannotStartIsNamed)
{
    Dir.Write("a.NBP", EncodeStageMap(TStageMap{}));
    Dir.Write("a.DID", {0, 255, 255, 255, 255, 1, 0, 0, 0, 0, 0, 0, 0});
    // Launch is replaced by a recorder that reports every start as failed.
    M->Launch = [this](const TProgramCommand& Line) {
        Launched.push_back(Line);
        return false;
    };
    KeyTable().SetKey(VK_LSHIFT, true);
    Host.Files = {Dir.File("a.DID")};
    M->BitBtn3Click();
    // With Shift, the announcement comes first, then the failure naming the trace program and its
    // full path.
    ASSERT_EQ(Host.Messages.size(), 2u);
    EXPECT_EQ(Host.Messages[1], "mirvotrace を起動できません。\n" + ExeDir + "mirvotrace");
    KeyTable().SetKey(VK_LSHIFT, false);
    Host.Files = {Dir.File("a.DID")};
    M->BitBtn3Click();
    // Without Shift, only the failure message is added, naming the game program.
    ASSERT_EQ(Host.Messages.size(), 3u);
    EXPECT_EQ(Host.Messages[2], "mirvo を起動できません。\n" + ExeDir + "mirvo");
    EXPECT_EQ(Launched.size(), 2u);
}

// Runs Vantorel offscreen with a private lock folder; returns its process.
pid_t StartEditor(const std::string& LockFolder)
{
    // Copies the environment without XDG_RUNTIME_DIR and QT_QPA_PLATFORM, then appends its own
    // values, so the child sees each of these once.
    std::vector<std::string> Env;
    for (char** E = environ; *E; ++E)
        if (std::string(*E).rfind("XDG_RUNTIME_DIR=", 0) != 0 && std::string(*E).rfind("QT_QPA_PLATFORM=", 0) != 0)
            Env.push_back(*E);
    Env.push_back("XDG_RUNTIME_DIR=" + LockFolder);
    Env.push_back("QT_QPA_PLATFORM=offscreen");
    // EnvP points into the strings of Env, which must stay alive and unchanged until posix_spawn
    // has used them.
    std::vector<char*> EnvP;
    for (std::string& S : Env)
        EnvP.push_back(S.data());
    EnvP.push_back(nullptr);
    char* Argv[] = {const_cast<char*>(VANTOREL), nullptr};
    pid_t Pid = -1;
    // Returns -1 when posix_spawn fails, otherwise the child's process id for waitpid and kill.
    if (posix_spawn(&Pid, VANTOREL, nullptr, nullptr, Argv, EnvP.data()) != 0)
        return -1;
    return Pid;
}

// With WNOHANG, waitpid returns 0 while the child runs and returns its id once it has ended,
// filling Status.
bool Exited(pid_t Pid, int& Status) { return waitpid(Pid, &Status, WNOHANG) == Pid; }

TEST(EditorProgram, RunsOnceAtATime)
{
    ScratchDir Dir;
    // Owner-only rights on the scratch folder used as the runtime folder.
    std::filesystem::permissions(Dir.Path, std::filesystem::perms::owner_all);
    // This process and the spawned editor share this runtime folder, so both look up the
    // single-instance name in it.
    const ScopedVariable Runtime("XDG_RUNTIME_DIR", Dir.Path.string());
    int Status = 0;
    {
        // A second editor ends at once, silently.
        TSingleInstance First("QUINCEY_003E");
        ASSERT_TRUE(First.Acquired());
        const pid_t Second = StartEditor(Dir.Path.string());
        ASSERT_GT(Second, 0);
        EXPECT_TRUE(WaitFor([&] { return Exited(Second, Status); }));
        // Finding the name held, the second editor exits normally with status 0 within the wait.
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
    }
    // A running editor holds the name.
    const pid_t Editor = StartEditor(Dir.Path.string());
    ASSERT_GT(Editor, 0);
    // A fresh TSingleInstance is made on each poll until one sees the name held by the other
    // process.
    EXPECT_TRUE(WaitFor([] { return TSingleInstance("QUINCEY_003E").HeldElsewhere(); }));
    // Ends the editor and reaps it, so no child outlives the test.
    kill(Editor, SIGTERM);
    waitpid(Editor, &Status, 0);
}

}  // namespace

#include <gtest/gtest.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>
#include "base/scoped_variable.h"
#include "platform/core/shared_library.h"
#include "platform/core/single_instance.h"
#include "platform/core/spawn.h"
#include "system_faults.h"

namespace {

// A lock folder of the test's own, and a temp folder of its own beside it.
struct ScratchRuntimeDir : ::testing::Test {
    std::string Dir;
    std::unique_ptr<ScopedVariable> Runtime, Temp;
    void SetUp() override {
        char Template[] = "/tmp/mirvo-runtime-XXXXXX";
        ASSERT_NE(mkdtemp(Template), nullptr);
        Dir = Template;
        std::filesystem::create_directory(Dir + "/tmp");
        Runtime = std::make_unique<ScopedVariable>("XDG_RUNTIME_DIR", Dir);
        Temp = std::make_unique<ScopedVariable>("TMPDIR", Dir + "/tmp");
    }
    void TearDown() override {
        Runtime.reset();
        Temp.reset();
        std::filesystem::remove_all(Dir);
    }
    std::string TempLock(const std::string& Name) const {
        return Dir + "/tmp/" + Name + "-" + std::to_string(geteuid()) + ".lock";
    }
};

// The lock file of a game folder.
std::string FolderLock(const std::string& Folder) { return Folder + "/MIRVO.LCK"; }

// Fails each flock on a folder with Code, as a file system that locks no folder does.
void FolderFlocksFail(int Code) {
    system_faults::BeforeFlock = [Code](int Fd, int) {
        struct stat St{};
        return fstat(Fd, &St) == 0 && S_ISDIR(St.st_mode) ? Code : 0;
    };
}

TEST_F(ScratchRuntimeDir, OneHolderOfANameAtATime) {
    EXPECT_EQ(TSingleInstance::LockPaths("VELDRANE_2004_2"),
              (std::vector<std::string>{Dir + "/VELDRANE_2004_2.lock", TempLock("VELDRANE_2004_2")}));
    EXPECT_EQ(TSingleInstance::LockPaths("a/../b").front(), Dir + "/a_.._b.lock");
    auto First = std::make_unique<TSingleInstance>("VELDRANE_2004_2");
    EXPECT_TRUE(First->Acquired());
    EXPECT_TRUE(std::filesystem::exists(Dir + "/VELDRANE_2004_2.lock"));
    TSingleInstance Second("VELDRANE_2004_2");
    EXPECT_FALSE(Second.Acquired());
    EXPECT_TRUE(Second.HeldElsewhere());
    EXPECT_TRUE(TSingleInstance("QUINCEY_003E").Acquired());
    First.reset();
    EXPECT_TRUE(TSingleInstance("VELDRANE_2004_2").Acquired());
}

// A folder's lock file given beside the name is held too: a run on the same folder is refused
// whatever its lock folder and temp folder, one on another folder meets the name's
// lock, and the editor's name is apart from both.
TEST_F(ScratchRuntimeDir, OneHolderOfAFolderWhateverTheEnvironment) {
    const std::string Game = Dir + "/game", Other = Dir + "/other";
    std::filesystem::create_directories(Game);
    std::filesystem::create_directories(Other);
    std::filesystem::create_directories(Dir + "/elsewhere");
    auto First = std::make_unique<TSingleInstance>("VELDRANE_2004_2", FolderLock(Game));
    ASSERT_TRUE(First->Acquired()) << First->Error();
    EXPECT_TRUE(std::filesystem::is_regular_file(FolderLock(Game)));
    struct TEnvironment {
        const char* Name;
        std::string Runtime, Temp;
    };
    const TEnvironment Environments[] = {
        {"the same", Dir, Dir + "/tmp"},
        {"another lock folder", Other, Other},
        {"no lock folder", "", Other},
    };
    for (const TEnvironment& E : Environments) {
        SCOPED_TRACE(E.Name);
        ScopedVariable Runtime("XDG_RUNTIME_DIR", E.Runtime), Temp("TMPDIR", E.Temp);
        TSingleInstance Second("VELDRANE_2004_2", FolderLock(Game));
        EXPECT_FALSE(Second.Acquired());
        EXPECT_TRUE(Second.HeldElsewhere());
    }
    EXPECT_TRUE(TSingleInstance("VELDRANE_2004_2", FolderLock(Dir + "/elsewhere")).HeldElsewhere());
    EXPECT_TRUE(TSingleInstance("QUINCEY_003E").Acquired());
    First->Release();
    EXPECT_FALSE(TSingleInstance::HeldByThisProcess());
    ScopedVariable Runtime("XDG_RUNTIME_DIR", Other);
    EXPECT_TRUE(TSingleInstance("VELDRANE_2004_2", FolderLock(Game)).Acquired());
}

// A start while the holder runs gives up at once; once the holder says it is ending,
// a start waits for its release, and gives up when it does not come within a few
// seconds: on the name alone, with a folder, and with a folder that locks only its file.
TEST_F(ScratchRuntimeDir, AStartWaitsForAHolderThatIsEnding) {
    const std::string Game = Dir + "/game";
    std::filesystem::create_directories(Game);
    system_faults::TScopedFaults Faults;
    const std::tuple<const char*, std::string, int> Cases[] = {
        {"the name alone", "", 0}, {"the name and a folder", FolderLock(Game), 0},
        {"a folder that locks not", FolderLock(Game), EBADF}};
    for (const auto& [Name, Lock, FolderFault] : Cases) {
        SCOPED_TRACE(Name);
        FolderFlocksFail(FolderFault);
        TSingleInstance First("VELDRANE_2004_2", Lock);
        ASSERT_TRUE(First.Acquired());
        const auto Asked = std::chrono::steady_clock::now();
        EXPECT_TRUE(TSingleInstance("VELDRANE_2004_2", Lock).HeldElsewhere());
        EXPECT_LT(std::chrono::steady_clock::now() - Asked, std::chrono::seconds(1))
            << "it waited for a running game";

        First.Ending();
        std::thread Ends([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            First.Release();
        });
        TSingleInstance Second("VELDRANE_2004_2", Lock);
        Ends.join();
        EXPECT_TRUE(Second.Acquired());

        Second.Ending();
        TSingleInstance Third("VELDRANE_2004_2", Lock);
        EXPECT_TRUE(Third.HeldElsewhere());
        EXPECT_TRUE(Second.Acquired());
    }
}

// Where the folder's file system locks no folder (NFS: EBADF, or ENOLCK without a lock
// manager), its lock file still keeps out a run with another lock folder. Where that
// cannot be locked either there is no lock at all, and the holder names both.
TEST_F(ScratchRuntimeDir, AFolderThatLocksNotIsHeldThroughItsLockFile) {
    const std::string Game = Dir + "/game", Other = Dir + "/other";
    std::filesystem::create_directories(Game);
    std::filesystem::create_directories(Other);
    system_faults::TScopedFaults Faults;
    for (const int Code : {EBADF, ENOLCK}) {
        SCOPED_TRACE(std::strerror(Code));
        FolderFlocksFail(Code);
        {
            TSingleInstance First("VELDRANE_2004_2", FolderLock(Game));
            ASSERT_TRUE(First.Acquired()) << First.Error();
            ScopedVariable Runtime("XDG_RUNTIME_DIR", Other), Temp("TMPDIR", Other);
            EXPECT_TRUE(TSingleInstance("VELDRANE_2004_2", FolderLock(Game)).HeldElsewhere());
        }
        system_faults::BeforeFlock = [Game, Code](int Fd, int) {
            char Path[4096] = {};
            const ssize_t N = readlink(("/proc/self/fd/" + std::to_string(Fd)).c_str(), Path, sizeof Path - 1);
            return N > 0 && std::string(Path).starts_with(Game) ? Code : 0;
        };
        TSingleInstance Nowhere("VELDRANE_2004_2", FolderLock(Game));
        EXPECT_FALSE(Nowhere.Acquired());
        EXPECT_FALSE(Nowhere.HeldElsewhere());
        EXPECT_EQ(Nowhere.Error(), FolderLock(Game) + ": " + std::strerror(Code) + "\n" + Game + "/: " +
                                       std::strerror(Code));
        EXPECT_FALSE(TSingleInstance::HeldByThisProcess());
    }
}

// A lock file that is a link is never followed: the folder's own lock holds alone,
// and with none there is no lock at all.
TEST_F(ScratchRuntimeDir, AFolderLockFileThatIsALinkIsNotFollowed) {
    const std::string Game = Dir + "/game";
    std::filesystem::create_directories(Game);
    std::filesystem::create_symlink(Dir + "/made", FolderLock(Game));
    system_faults::TScopedFaults Faults;
    {
        TSingleInstance First("VELDRANE_2004_2", FolderLock(Game));
        EXPECT_TRUE(First.Acquired()) << First.Error();
        EXPECT_TRUE(TSingleInstance("VELDRANE_2004_2", FolderLock(Game)).HeldElsewhere());
    }
    FolderFlocksFail(EBADF);
    TSingleInstance Nowhere("VELDRANE_2004_2", FolderLock(Game));
    EXPECT_FALSE(Nowhere.Acquired());
    EXPECT_EQ(Nowhere.Error(), FolderLock(Game) + ": is a link\n" + Game + "/: " + std::strerror(EBADF));
    EXPECT_FALSE(std::filesystem::exists(Dir + "/made"));
}

// Where the lock folder is missing, unset, empty or not a folder, the lock is taken in
// the temp folder under a name of this user, as a file only this user can open.
TEST_F(ScratchRuntimeDir, AnUnusableLockFolderFallsBackToTheTempFolder) {
    std::ofstream(Dir + "/plain") << "x";
    for (const std::optional<std::string>& Runtime :
         {std::optional<std::string>(Dir + "/missing"), std::optional<std::string>(),
          std::optional<std::string>(""), std::optional<std::string>(Dir + "/plain")}) {
        SCOPED_TRACE(Runtime.value_or("unset"));
        if (Runtime) setenv("XDG_RUNTIME_DIR", Runtime->c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        {
            TSingleInstance First("VELDRANE_2004_2");
            ASSERT_TRUE(First.Acquired()) << First.Error();
            struct stat St{};
            ASSERT_EQ(lstat(TempLock("VELDRANE_2004_2").c_str(), &St), 0);
            EXPECT_TRUE(S_ISREG(St.st_mode));
            EXPECT_EQ(St.st_uid, geteuid());
            EXPECT_EQ(St.st_mode & 0777, 0600u);
            EXPECT_TRUE(TSingleInstance("VELDRANE_2004_2").HeldElsewhere());
        }
        EXPECT_TRUE(TSingleInstance("VELDRANE_2004_2").Acquired());
    }
}

// A lock file that someone else placed in the temp folder is not used: a link (whose
// file stays as it was), a FIFO, a file with a second name, a file of another user.
// With no lock at all the holder says why, naming each place it tried.
TEST_F(ScratchRuntimeDir, ALockFileThatSomeoneElsePlacedIsNeverUsed) {
    setenv("XDG_RUNTIME_DIR", (Dir + "/missing").c_str(), 1);
    const std::string Lock = TempLock("VELDRANE_2004_2");
    const std::string Victim = Dir + "/victim";
    std::ofstream(Victim) << "kept";
    const std::vector<std::pair<std::string, std::function<bool()>>> Cases = {
        {"a link to a file", [&] { return symlink(Victim.c_str(), Lock.c_str()) == 0; }},
        {"a link to nothing", [&] { return symlink((Dir + "/made").c_str(), Lock.c_str()) == 0; }},
        {"a FIFO", [&] { return mkfifo(Lock.c_str(), 0666) == 0; }},
        {"a second name", [&] { return link(Victim.c_str(), Lock.c_str()) == 0; }},
        {"a file of another user", [&] {
             std::ofstream(Lock) << "";
             return geteuid() == 0 && chown(Lock.c_str(), 65534, 65534) == 0;
         }},
    };
    for (const auto& [Name, Place] : Cases) {
        SCOPED_TRACE(Name);
        std::filesystem::remove(Lock);
        if (!Place()) {
            std::cout << "not tried here: " << Name << "\n";
            continue;
        }
        TSingleInstance Instance("VELDRANE_2004_2");
        EXPECT_FALSE(Instance.Acquired());
        EXPECT_FALSE(Instance.HeldElsewhere());
        EXPECT_NE(Instance.Error().find(Dir + "/missing/VELDRANE_2004_2.lock: No such file or directory"),
                  std::string::npos)
            << Instance.Error();
        EXPECT_NE(Instance.Error().find(Lock + ": "), std::string::npos) << Instance.Error();
        EXPECT_FALSE(TSingleInstance::HeldByThisProcess());
    }
    std::ifstream In(Victim);
    std::string Text;
    std::getline(In, Text);
    EXPECT_EQ(Text, "kept");
    EXPECT_FALSE(std::filesystem::exists(Dir + "/made"));

    std::filesystem::remove(Lock);
    setenv("TMPDIR", (Dir + "/gone").c_str(), 1);
    TSingleInstance Nowhere("VELDRANE_2004_2");
    EXPECT_FALSE(Nowhere.Acquired());
    EXPECT_FALSE(Nowhere.HeldElsewhere());
    EXPECT_EQ(Nowhere.Error(), Dir + "/missing/VELDRANE_2004_2.lock: No such file or directory\n" + Dir + "/gone/" +
                                   "VELDRANE_2004_2-" + std::to_string(geteuid()) + ".lock: No such file or directory");
}

TEST_F(ScratchRuntimeDir, StartsAProgramWithItsArgumentsAsGiven) {
    const std::string Out = Dir + "/out";
    // The argument with a space and quotes reaches the program as one argument.
    ASSERT_TRUE(StartProgram("/bin/sh", {"-c", "printf '%s|' \"$@\" > \"$0\"", Out, "a b", "\"c\";"}));
    std::string Text;
    for (int I = 0; I < 500 && Text.empty(); ++I) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream In(Out);
        std::getline(In, Text);
    }
    EXPECT_EQ(Text, "a b|\"c\";|");
    EXPECT_FALSE(StartProgram(Dir + "/no-such-program", {}));
}

TEST(SharedLibrary, LoadsAndFindsSymbols) {
    TSharedLibrary Lib;
    EXPECT_FALSE(Lib.Load("/nonexistent/libwu.so"));
    EXPECT_FALSE(Lib.Error().empty());
    EXPECT_EQ(Lib.Symbol("cos"), nullptr);
    ASSERT_TRUE(Lib.Load("libm.so.6")) << Lib.Error();
    auto Cos = reinterpret_cast<double (*)(double)>(Lib.Symbol("cos"));
    ASSERT_NE(Cos, nullptr);
    EXPECT_DOUBLE_EQ(Cos(0), 1.0);
    EXPECT_EQ(Lib.Symbol("no_such_symbol_here"), nullptr);
    Lib.Unload();
    EXPECT_FALSE(Lib.Loaded());
}

}  // namespace

#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "base/scratch_dir.h"
#include "platform/core/safe_file.h"
#include "platform/core/single_instance.h"
#include "system_faults.h"

namespace {

std::vector<uint8_t> ReadBack(const std::string& Name)
{
    std::vector<uint8_t> Bytes;
    std::string Error;
    EXPECT_TRUE(ReadWholeFile(Name, 1 << 20, Bytes, Error)) << Error;
    return Bytes;
}

mode_t ModeOf(const std::string& Name)
{
    struct stat St{};
    EXPECT_EQ(lstat(Name.c_str(), &St), 0) << Name;
    return St.st_mode & 07777;
}

// A child process that makes a temp file in Folder and then dies by SIGKILL, or,
// with Stay, waits with it open until the parent kills it.
pid_t TempFileWriter(const std::string& Folder, bool Stay)
{
    int Ready[2];
    if (pipe(Ready) != 0)
        return -1;
    const pid_t Pid = fork();
    if (Pid == 0) {
        std::string Name, Error;
        const int Fd = CreateUniqueFile(Folder, "~", Name, Error);
        const char Done = Fd >= 0 ? 'y' : 'n';
        (void)!write(Ready[1], &Done, 1);
        if (Stay)
            pause();
        raise(SIGKILL);
    }
    close(Ready[1]);
    char Done = 0;
    (void)!read(Ready[0], &Done, 1);
    close(Ready[0]);
    if (!Stay)
        waitpid(Pid, nullptr, 0);
    return Done == 'y' ? Pid : -1;
}

}  // namespace

// Saved shows why a save failed, for a test's message.
std::string Why(const TSaveResult& Saved) { return Saved.Path + ": " + Saved.Cause; }

TEST(SafeFile, ASaveKeepsThePermissionsOfTheFileItReplaces)
{
    ScratchDir Dir;
    const std::string Target = Dir.File("HIST.DAT");
    for (mode_t Mode : {0600, 0640, 0644, 0200, 0755}) {
        TSaveResult Saved = ReplaceFileContents(Target, std::vector<uint8_t>{1});
        ASSERT_TRUE(Saved) << Why(Saved);
        ASSERT_EQ(chmod(Target.c_str(), Mode), 0);
        Saved = ReplaceFileContents(Target, std::vector<uint8_t>{2, 3});
        ASSERT_TRUE(Saved) << Why(Saved);
        EXPECT_EQ(ModeOf(Target), Mode) << std::oct << Mode;
        ASSERT_EQ(chmod(Target.c_str(), 0600), 0);
        EXPECT_EQ(ReadBack(Target), (std::vector<uint8_t>{2, 3}));
    }
    // A new file gets what the umask leaves of rw for everyone, as any new file does.
    const mode_t Mask = umask(027);
    const TSaveResult Made = ReplaceFileContents(Dir.File("NEW.NBP"), std::vector<uint8_t>{1});
    umask(Mask);
    ASSERT_TRUE(Made) << Why(Made);
    EXPECT_EQ(ModeOf(Dir.File("NEW.NBP")), mode_t(0640));
    EXPECT_EQ(Dir.Files(), (std::vector<std::string>{"HIST.DAT", "NEW.NBP"}));
}

TEST(SafeFile, ASaveThroughALinkWritesTheFileItNamesAndKeepsTheLink)
{
    ScratchDir Dir;
    std::filesystem::create_directories(Dir.Path / "real");
    const std::string Real = Dir.Write("real/MAP.NBP", {1, 1, 1});
    ASSERT_EQ(chmod(Real.c_str(), 0600), 0);
    // A relative link, a link to that link, and a link whose file is not there yet.
    std::filesystem::create_symlink("real/MAP.NBP", Dir.Path / "near.NBP");
    std::filesystem::create_symlink(Dir.Path / "near.NBP", Dir.Path / "far.NBP");
    std::filesystem::create_symlink("real/NEW.NBP", Dir.Path / "new.NBP");
    for (const char* Link : {"near.NBP", "far.NBP"}) {
        const std::vector<uint8_t> Bytes{uint8_t(Link[0]), 9};
        const TSaveResult Saved = ReplaceFileContents(Dir.File(Link), Bytes);
        ASSERT_TRUE(Saved) << Why(Saved);
        EXPECT_TRUE(std::filesystem::is_symlink(Dir.Path / Link)) << Link;
        EXPECT_EQ(ReadBack(Real), Bytes) << Link;
        EXPECT_EQ(ModeOf(Real), mode_t(0600)) << Link;
    }
    const TSaveResult Made = ReplaceFileContents(Dir.File("new.NBP"), std::vector<uint8_t>{5});
    ASSERT_TRUE(Made) << Why(Made);
    EXPECT_TRUE(std::filesystem::is_symlink(Dir.Path / "new.NBP"));
    EXPECT_EQ(ReadBack(Dir.File("real/NEW.NBP")), std::vector<uint8_t>{5});
    EXPECT_EQ(Dir.Files(), (std::vector<std::string>{"far.NBP", "near.NBP", "new.NBP", "real"}));

    // A loop of links is refused, and nothing is written.
    std::filesystem::create_symlink("loop2", Dir.Path / "loop1");
    std::filesystem::create_symlink("loop1", Dir.Path / "loop2");
    const TSaveResult Looped = ReplaceFileContents(Dir.File("loop1"), std::vector<uint8_t>{5});
    EXPECT_FALSE(Looped);
    EXPECT_EQ(Looped.Path, Dir.File("loop1"));
    EXPECT_EQ(Looped.Cause, std::strerror(ELOOP));
    EXPECT_TRUE(std::filesystem::is_symlink(Dir.Path / "loop1"));
}

TEST(SafeFile, LeftoversOfAKilledSaveGoWhileTheProgramHoldsItsLock)
{
    ScratchDir Dir;
    const std::string Folder = Dir.Path.string() + "/";
    ASSERT_GT(TempFileWriter(Folder, false), 0);
    ASSERT_GT(TempFileWriter(Folder, false), 0);
    const pid_t Writing = TempFileWriter(Folder, true);
    ASSERT_GT(Writing, 0);
    // Names that are not this program's temp files.
    const std::vector<std::string> Others = {"~mirvo-1A2B.TMP", "~platform_tests-12G4.TMP", "~platform_tests-1234.TMP.bak",
                                             "HIST.DAT", "~~~platform_tests-1234.TMP"};
    for (const std::string& Name : Others)
        Dir.Write(Name, {1});
    std::filesystem::create_directories(Dir.Path / "~platform_tests-ABCD.TMP");
    std::filesystem::create_symlink("HIST.DAT", Dir.Path / "~platform_tests-DCBA.TMP");
    const size_t Before = Dir.Files().size();
    ASSERT_EQ(Before, Others.size() + 5);

    // Another run of the program may be writing them: without the lock nothing goes.
    EXPECT_EQ(RemoveLeftoverTempFiles(Folder), 0);
    EXPECT_EQ(Dir.Files().size(), Before);
    {
        TSingleInstance Instance("mirvo-leftover-test-" + std::to_string(getpid()));
        ASSERT_TRUE(Instance.Acquired());
        // The two killed writers' files go; the one still being written stays.
        EXPECT_EQ(RemoveLeftoverTempFiles(Folder), 2);
        EXPECT_EQ(Dir.Files().size(), Before - 2);
        kill(Writing, SIGKILL);
        waitpid(Writing, nullptr, 0);
        EXPECT_EQ(RemoveLeftoverTempFiles(Folder), 1);
    }
    std::vector<std::string> Left = Others;
    Left.push_back("~platform_tests-ABCD.TMP");
    Left.push_back("~platform_tests-DCBA.TMP");
    std::sort(Left.begin(), Left.end());
    EXPECT_EQ(Dir.Files(), Left);
}

// What lies at Name: its type bits and device number.
std::pair<mode_t, dev_t> TypeOf(const std::string& Name)
{
    struct stat St{};
    EXPECT_EQ(lstat(Name.c_str(), &St), 0) << Name;
    return {St.st_mode & S_IFMT, St.st_rdev};
}

// Saves onto each name, straight and through a link (the replay's commit of a written
// temp file too), are refused naming the name saved and saying what the file is (or
// why it is refused), and leave the file as it was and no temp file.
void ExpectSavesRefused(const ScratchDir& Dir, const std::string& Name, const std::string& Cause)
{
    const std::string Target = Dir.File(Name);
    const auto Before = TypeOf(Target);
    std::filesystem::create_symlink(Name, Dir.Path / ("link-" + Name));
    std::filesystem::create_symlink("link-" + Name, Dir.Path / ("far-" + Name));
    const std::vector<std::string> Files = Dir.Files();
    for (const std::string& Saved : {Target, Dir.File("link-" + Name), Dir.File("far-" + Name)}) {
        SCOPED_TRACE(Saved);
        const TSaveResult Replaced = ReplaceFileContents(Saved, std::vector<uint8_t>{1, 2});
        EXPECT_FALSE(Replaced);
        EXPECT_EQ(Replaced.Path, Saved);
        EXPECT_EQ(Replaced.Cause, Cause);
        std::string Temp, Error;
        const int Fd = CreateUniqueFile(Dir.Path.string() + "/", "PQ", Temp, Error);
        ASSERT_GE(Fd, 0) << Error;
        ASSERT_TRUE(WriteAt(Fd, std::vector<uint8_t>{3}, 0));
        const TSaveResult Committed = CommitTempFile(Fd, Temp, Saved);
        EXPECT_FALSE(Committed);
        EXPECT_EQ(Committed.Path, Saved);
        EXPECT_EQ(Committed.Cause, Cause);
        unlink(Temp.c_str());
        EXPECT_EQ(TypeOf(Target), Before);
        EXPECT_EQ(Dir.Files(), Files);
    }
}

TEST(SafeFile, OnlyAPlainFileIsReplacedOrAMissingOneMade)
{
    ScratchDir Dir;
    ASSERT_EQ(mkfifo(Dir.File("HIST.DAT").c_str(), 0600), 0);
    std::filesystem::create_directories(Dir.Path / "MAP.NBP");
    ExpectSavesRefused(Dir, "HIST.DAT", "is a FIFO (named pipe); a save replaces only a plain file");
    ExpectSavesRefused(Dir, "MAP.NBP", "is a folder; a save replaces only a plain file");
}

TEST(SafeFile, ADeviceIsNeverReplaced)
{
    ScratchDir Dir;
    // A device node of its own in the scratch folder, never one of the system's.
    if (mknod(Dir.File("zero").c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0)
        GTEST_SKIP() << "no device node can be made here: " << std::strerror(errno);
    ExpectSavesRefused(Dir, "zero", "is a character device; a save replaces only a plain file");
}

// As an open for writing would refuse it, and even for root, whose open would not.
TEST(SafeFile, AFileWithoutAWriteBitIsNeverReplaced)
{
    ScratchDir Dir;
    const std::pair<const char*, mode_t> Cases[] = {{"HIST.DAT", 0444}, {"MAP.NBP", 0400}, {"MAP.BMP", 0555}};
    for (const auto& [Name, Mode] : Cases) {
        ASSERT_EQ(chmod(Dir.Write(Name, {7, 7, 7}).c_str(), Mode), 0);
        ExpectSavesRefused(Dir, Name, std::strerror(EACCES));
        EXPECT_EQ(ModeOf(Dir.File(Name)), Mode) << Name;
        EXPECT_EQ(ReadBack(Dir.File(Name)), (std::vector<uint8_t>{7, 7, 7})) << Name;
    }
}

TEST(SafeFile, ReplaceWritesANewFileAndReplacesAnOldOneWhole)
{
    ScratchDir Dir;
    const std::string Target = Dir.File("KEEP.DAT");
    TSaveResult Saved = ReplaceFileContents(Target, std::vector<uint8_t>{1, 2, 3, 4, 5});
    ASSERT_TRUE(Saved) << Why(Saved);
    EXPECT_EQ(ReadBack(Target), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    Saved = ReplaceFileContents(Target, std::vector<uint8_t>{9});
    ASSERT_TRUE(Saved) << Why(Saved);
    EXPECT_EQ(ReadBack(Target), std::vector<uint8_t>{9});
    EXPECT_EQ(Dir.Files(), std::vector<std::string>{"KEEP.DAT"});
}

// The file being saved is named with the cause, never the temp file the save went
// through: a missing folder, a link into one, a link that leads to another file system.
TEST(SafeFile, AFailedReplaceNamesTheFileSavedAndItsCauseAndLeavesNoTempFile)
{
    ScratchDir Dir;
    std::filesystem::create_symlink("missing/KEEP.DAT", Dir.Path / "LINK.DAT");
    const std::string Missing = Dir.File("missing/KEEP.DAT"), Link = Dir.File("LINK.DAT");
    for (const std::string& Saved : {Missing, Link}) {
        const TSaveResult Replaced = ReplaceFileContents(Saved, std::vector<uint8_t>{1});
        EXPECT_FALSE(Replaced);
        EXPECT_EQ(Replaced.Path, Saved);
        EXPECT_EQ(Replaced.Cause, std::strerror(ENOENT));
        std::string Temp, Error;
        const int Fd = CreateUniqueFile(Dir.Path.string() + "/", "PQ", Temp, Error);
        ASSERT_GE(Fd, 0) << Error;
        const TSaveResult Committed = CommitTempFile(Fd, Temp, Saved);
        EXPECT_FALSE(Committed);
        EXPECT_EQ(Committed.Path, Saved);
        EXPECT_EQ(Committed.Cause, std::strerror(ENOENT));
        unlink(Temp.c_str());
    }
    EXPECT_EQ(Dir.Files(), std::vector<std::string>{"LINK.DAT"});
}

TEST(SafeFile, UniqueFilesAreNewAndNamedWithThePrefix)
{
    ScratchDir Dir;
    const std::string Folder = Dir.Path.string() + "/";
    std::string First, Second, Error;
    const int A = CreateUniqueFile(Folder, "PQ", First, Error);
    const int B = CreateUniqueFile(Folder, "PQ", Second, Error);
    ASSERT_GE(A, 0) << Error;
    ASSERT_GE(B, 0) << Error;
    EXPECT_NE(First, Second);
    for (const std::string& Name : {First, Second}) {
        const std::string Leaf = std::filesystem::path(Name).filename().string();
        // The prefix, the program's name and four hex digits.
        EXPECT_EQ(Leaf.rfind("PQplatform_tests-", 0), 0u) << Leaf;
        EXPECT_EQ(Leaf.size(), std::string("PQplatform_tests-0000.TMP").size()) << Leaf;
        EXPECT_TRUE(Leaf.ends_with(".TMP")) << Leaf;
    }
    EXPECT_NE(fcntl(A, F_GETFD) & FD_CLOEXEC, 0);
    close(A);
    close(B);
}

TEST(SafeFile, WriteAtPlacesBytesAtTheOffsetAndLeavesAGapOfZeros)
{
    ScratchDir Dir;
    std::string Name, Error;
    const int Fd = CreateUniqueFile(Dir.Path.string() + "/", "W", Name, Error);
    ASSERT_GE(Fd, 0) << Error;
    EXPECT_TRUE(WriteAt(Fd, std::vector<uint8_t>{7, 8}, 3));
    EXPECT_TRUE(WriteAt(Fd, std::vector<uint8_t>{1}, 0));
    EXPECT_TRUE(WriteAt(Fd, {}, 100));
    close(Fd);
    EXPECT_EQ(ReadBack(Name), (std::vector<uint8_t>{1, 0, 0, 7, 8}));
}

TEST(SafeFile, ReadWholeFileRefusesFoldersAndFilesOverTheLimit)
{
    ScratchDir Dir;
    const std::string Name = Dir.Write("F.BIN", std::vector<uint8_t>(10, 0xAB));
    std::vector<uint8_t> Bytes;
    std::string Error;
    EXPECT_TRUE(ReadWholeFile(Name, 10, Bytes, Error));
    EXPECT_EQ(Bytes.size(), 10u);
    EXPECT_FALSE(ReadWholeFile(Name, 9, Bytes, Error));
    EXPECT_NE(Error.find("too large"), std::string::npos) << Error;
    EXPECT_FALSE(ReadWholeFile(Dir.Path.string(), 100, Bytes, Error));
    EXPECT_EQ(Error, Dir.Path.string() + ": is a folder, not a plain file");
    ASSERT_EQ(mkfifo(Dir.File("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(ReadWholeFile(Dir.File("pipe"), 100, Bytes, Error));
    EXPECT_EQ(Error, Dir.File("pipe") + ": is a FIFO (named pipe), not a plain file");
    EXPECT_FALSE(ReadWholeFile(Dir.File("none"), 100, Bytes, Error));
    EXPECT_EQ(Error, Dir.File("none") + ": No such file or directory");
    EXPECT_EQ(Bytes.size(), 10u);
}

TEST(SafeFile, APathTooLongToReadIsCutInItsMiddle)
{
    EXPECT_EQ(ShownPath("/a/HIST.DAT"), "/a/HIST.DAT");
    const std::string Long = "/" + std::string(120, 'a') + "/" + std::string(200, 'b') + "/" + std::string(100, 'c');
    EXPECT_EQ(ShownPath(Long), Long.substr(0, 100) + "…" + Long.substr(Long.size() - 100));
    // Never inside a character.
    auto Kana = [](int N) {
        std::string Text;
        while (N-- > 0)
            Text += "あ";
        return Text;
    };
    EXPECT_EQ(ShownPath("xx" + Kana(100)), "xx" + Kana(32) + "…" + Kana(33));
    std::vector<uint8_t> Bytes;
    std::string Error;
    EXPECT_FALSE(ReadWholeFile(Long, 100, Bytes, Error));
    EXPECT_EQ(Error, ShownPath(Long) + ": " + std::strerror(ENOENT));
}

TEST(SafeFile, FolderOfKeepsTheTrailingSlash)
{
    const std::pair<const char*, const char*> Cases[] = {
        {"HIST.DAT", "./"}, {"/a/b/HIST.DAT", "/a/b/"}, {"a/", "a/"}, {"/x", "/"}};
    for (const auto& [Path, Folder] : Cases)
        EXPECT_EQ(FolderOf(Path), Folder) << Path;
}

namespace {

// The saves the programs make: the save file and a map written whole, and a replay
// whose temp file, written as the play goes, is committed (and dropped when refused).
struct TSavePath {
    const char* Name;
    TSaveResult (*Save)(const std::string& Target, const std::vector<uint8_t>& Bytes);
};

TSaveResult SaveWhole(const std::string& Target, const std::vector<uint8_t>& Bytes)
{
    return ReplaceFileContents(Target, Bytes);
}

TSaveResult SaveReplay(const std::string& Target, const std::vector<uint8_t>& Bytes)
{
    std::string Temp, Cause;
    const int Fd = CreateUniqueFile(FolderOf(Target), "PQ", Temp, Cause);
    if (Fd < 0)
        return {false, Target, Cause};
    EXPECT_TRUE(WriteAt(Fd, Bytes, 0));
    const TSaveResult Saved = CommitTempFile(Fd, Temp, Target);
    if (!Saved)
        unlink(Temp.c_str());
    return Saved;
}

const TSavePath SavePaths[] = {{"HIST.DAT", SaveWhole}, {"MAP.NBP", SaveWhole}, {"MAP.DID", SaveReplay}};

// Runs Check for each save path on a file {7, 7, 7} of Mode in a folder of its own,
// and clears the faults it set.
void OnEachSavePath(mode_t Mode,
                    const std::function<void(const TSavePath&, const ScratchDir&, const std::string&)>& Check)
{
    for (const TSavePath& Path : SavePaths) {
        SCOPED_TRACE(Path.Name);
        system_faults::TScopedFaults Faults;
        ScratchDir Dir;
        const std::string Target = Dir.Write(Path.Name, {7, 7, 7});
        ASSERT_EQ(chmod(Target.c_str(), Mode), 0);
        Check(Path, Dir, Target);
    }
}

ino_t InodeOf(const std::string& Name)
{
    struct stat St{};
    EXPECT_EQ(stat(Name.c_str(), &St), 0) << Name;
    return St.st_ino;
}

}  // namespace

// A file that is a mount point of its own cannot be renamed over (EBUSY): its new
// contents are written into it, longer or shorter than the old, its mode kept and no
// temp file left. Any other failure of the rename is a refusal that leaves it alone.
TEST(SafeFile, ASaveOntoAFileThatCannotBeRenamedOverIsWrittenIntoIt)
{
    OnEachSavePath(0640, [](const TSavePath& Path, const ScratchDir& Dir, const std::string& Target) {
        const ino_t Inode = InodeOf(Target);
        int Busy = EBUSY;
        system_faults::BeforeRename = [&](const char*, const char* New) { return New == Target ? Busy : 0; };
        for (const std::vector<uint8_t>& Bytes : {std::vector<uint8_t>{1, 2, 3, 4, 5}, std::vector<uint8_t>{9}}) {
            const TSaveResult Saved = Path.Save(Target, Bytes);
            ASSERT_TRUE(Saved) << Why(Saved);
            EXPECT_EQ(ReadBack(Target), Bytes);
            EXPECT_EQ(InodeOf(Target), Inode);
            EXPECT_EQ(ModeOf(Target), mode_t(0640));
            EXPECT_EQ(Dir.Files(), std::vector<std::string>{Path.Name});
        }
        Busy = EPERM;
        const TSaveResult Refused = Path.Save(Target, {4, 4});
        EXPECT_FALSE(Refused);
        EXPECT_EQ(Refused.Path, Target);
        EXPECT_EQ(Refused.Cause, std::strerror(EPERM));
        EXPECT_EQ(ReadBack(Target), std::vector<uint8_t>{9});
        EXPECT_EQ(Dir.Files(), std::vector<std::string>{Path.Name});
    });
}

// Runs Body in a child with a mount namespace of its own: what Body returns (empty
// when all went as it should), or nullopt where the system gives no such namespace.
std::optional<std::string> InOwnMountNamespace(const std::function<std::string()>& Body)
{
    int Said[2];
    if (pipe(Said) != 0)
        return "no pipe";
    std::fflush(nullptr);
    const pid_t Child = fork();
    if (Child == 0) {
        close(Said[0]);
        const bool Own = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const std::string Text = Own ? Body() : std::string("\x01");
        (void)!write(Said[1], Text.data(), Text.size());
        _exit(0);
    }
    close(Said[1]);
    std::string Text;
    char Part[256];
    for (ssize_t N; (N = read(Said[0], Part, sizeof Part)) > 0;)
        Text.append(Part, size_t(N));
    close(Said[0]);
    waitpid(Child, nullptr, 0);
    if (Text == "\x01")
        return std::nullopt;
    return Text;
}

// Mounts the file Source in place of Target: empty, or why it could not.
std::string BindMount(const std::string& Source, const std::string& Target)
{
    return mount(Source.c_str(), Target.c_str(), nullptr, MS_BIND, nullptr) == 0
               ? ""
               : "bind mount: " + std::string(std::strerror(errno));
}

// The same on a real bind mount: the file mounted in place gets the new bytes.
TEST(SafeFile, ASaveOntoABindMountedFileLandsInIt)
{
    for (const TSavePath& Path : SavePaths) {
        SCOPED_TRACE(Path.Name);
        ScratchDir Dir;
        std::filesystem::create_directories(Dir.Path / "volume");
        const std::string Source = Dir.Write(std::string("volume/") + Path.Name, {7, 7, 7});
        std::filesystem::create_directories(Dir.Path / "game");
        const std::string Target = Dir.Write(std::string("game/") + Path.Name, {});
        const std::vector<uint8_t> Bytes{1, 2, 3, 4, 5};
        const std::optional<std::string> Failure = InOwnMountNamespace([&] {
            const std::string Mounted = BindMount(Source, Target);
            if (!Mounted.empty())
                return Mounted;
            const TSaveResult Saved = Path.Save(Target, Bytes);
            return Saved ? std::string() : Why(Saved);
        });
        if (!Failure)
            GTEST_SKIP() << "no mount namespace of its own here";
        EXPECT_EQ(*Failure, "");
        EXPECT_EQ(ReadBack(Source), Bytes);
        EXPECT_EQ(ReadBack(Target), std::vector<uint8_t>{});
        EXPECT_EQ(Dir.Files(), (std::vector<std::string>{"game", "volume"}));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path / "game"), {}), 1);
    }
}

// A save written into a mounted file that its volume has no room for is refused
// before a byte is written: the old file stays whole.
TEST(SafeFile, AMountedFileOnAFullVolumeKeepsItsOldContents)
{
    for (const TSavePath& Path : SavePaths) {
        SCOPED_TRACE(Path.Name);
        ScratchDir Dir;
        std::filesystem::create_directories(Dir.Path / "volume");
        const std::string Source = Dir.File(std::string("volume/") + Path.Name);
        std::filesystem::create_directories(Dir.Path / "game");
        const std::string Target = Dir.Write(std::string("game/") + Path.Name, {});
        const std::optional<std::string> Failure = InOwnMountNamespace([&]() -> std::string {
            if (mount("tmpfs", Dir.File("volume").c_str(), "tmpfs", 0, "size=64k") != 0)
                return "tmpfs: " + std::string(std::strerror(errno));
            Dir.Write(std::string("volume/") + Path.Name, {7, 7, 7});
            const std::string Mounted = BindMount(Source, Target);
            if (!Mounted.empty())
                return Mounted;
            const TSaveResult Saved = Path.Save(Target, std::vector<uint8_t>(256 * 1024, 1));
            if (Saved)
                return "saved";
            std::string Error;
            std::vector<uint8_t> Old;
            if (!ReadWholeFile(Source, 1 << 20, Old, Error))
                return Error;
            if (Old != std::vector<uint8_t>{7, 7, 7})
                return "the old file holds " + std::to_string(Old.size()) + " bytes";
            return Saved.Cause;
        });
        if (!Failure)
            GTEST_SKIP() << "no mount namespace of its own here";
        EXPECT_EQ(*Failure, std::strerror(ENOSPC));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path / "game"), {}), 1);
    }
}

// The file is checked once more right before the rename: made read-only while the
// temp file was flushed, it is refused and stays as it was.
TEST(SafeFile, AFileMadeReadOnlyDuringTheFlushIsNotReplaced)
{
    OnEachSavePath(0644, [](const TSavePath& Path, const ScratchDir& Dir, const std::string& Target) {
        system_faults::AfterFsync = [&](int) { chmod(Target.c_str(), 0444); };
        const TSaveResult Saved = Path.Save(Target, {1, 2});
        EXPECT_FALSE(Saved);
        EXPECT_EQ(Saved.Path, Target);
        EXPECT_EQ(Saved.Cause, std::strerror(EACCES));
        EXPECT_EQ(ModeOf(Target), mode_t(0444));
        EXPECT_EQ(ReadBack(Target), (std::vector<uint8_t>{7, 7, 7}));
        EXPECT_EQ(Dir.Files(), std::vector<std::string>{Path.Name});
    });
}

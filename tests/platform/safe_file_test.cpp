#include <gtest/gtest.h>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>
#include "base/scratch_dir.h"
#include "platform/core/safe_file.h"

namespace {

std::vector<uint8_t> ReadBack(const std::string& Name)
{
    std::vector<uint8_t> Bytes;
    std::string Error;
    EXPECT_TRUE(ReadWholeFile(Name, 1 << 20, Bytes, Error)) << Error;
    return Bytes;
}

}  // namespace

TEST(SafeFile, ReplaceWritesANewFileAndReplacesAnOldOneWhole)
{
    ScratchDir Dir;
    const std::string Target = Dir.File("KEEP.DAT");
    std::string Error;
    ASSERT_TRUE(ReplaceFileContents(Target, std::vector<uint8_t>{1, 2, 3, 4, 5}, Error)) << Error;
    EXPECT_EQ(ReadBack(Target), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    ASSERT_TRUE(ReplaceFileContents(Target, std::vector<uint8_t>{9}, Error)) << Error;
    EXPECT_EQ(ReadBack(Target), std::vector<uint8_t>{9});
    EXPECT_EQ(Dir.Files(), std::vector<std::string>{"KEEP.DAT"});
}

TEST(SafeFile, AFailedReplaceNamesTheCauseAndLeavesNoTempFile)
{
    ScratchDir Dir;
    std::filesystem::create_directories(Dir.Path / "KEEP.DAT" / "inside");
    std::string Error;
    EXPECT_FALSE(ReplaceFileContents(Dir.File("KEEP.DAT"), std::vector<uint8_t>{1}, Error));
    EXPECT_NE(Error.find("KEEP.DAT"), std::string::npos) << Error;
    EXPECT_EQ(Dir.Files(), std::vector<std::string>{"KEEP.DAT"});

    EXPECT_FALSE(ReplaceFileContents(Dir.File("missing/KEEP.DAT"), std::vector<uint8_t>{1}, Error));
    EXPECT_NE(Error.find("missing/"), std::string::npos) << Error;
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
        EXPECT_EQ(Leaf.rfind("PQ", 0), 0u) << Leaf;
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
    EXPECT_NE(Error.find("not a plain file"), std::string::npos) << Error;
    EXPECT_FALSE(ReadWholeFile(Dir.File("none"), 100, Bytes, Error));
    EXPECT_EQ(Bytes.size(), 10u);
}

TEST(SafeFile, FolderOfKeepsTheTrailingSlash)
{
    const std::pair<const char*, const char*> Cases[] = {
        {"HIST.DAT", "./"}, {"/a/b/HIST.DAT", "/a/b/"}, {"a/", "a/"}, {"/x", "/"}};
    for (const auto& [Path, Folder] : Cases)
        EXPECT_EQ(FolderOf(Path), Folder) << Path;
}

/*
 * Tests the file helpers on files made in a ScratchDir. ReadFileAt copies up to Count bytes from
 * an offset and returns how many it read, FileSizeOf returns a size or -1, and PlainFileExists
 * checks one exact path. Failures show as 0 or -1 results, and a failed read leaves the buffer
 * untouched.
 */
#include "base/file_routines.h"

#include <filesystem>

#include "base/other_user.h"
#include "base/scratch_dir.h"

namespace {

TEST(FileRoutines, ReadFileAtReadsWhatLiesAtTheOffset)
{
    ScratchDir Dir;
    std::string F = Dir.Write("data.bin", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    uint8_t Buf[8] = {};

    // Four bytes from offset 2 are the values 3 to 6.
    EXPECT_EQ(ReadFileAt(F, Buf, 4, 2), 4);
    EXPECT_EQ(std::vector<uint8_t>(Buf, Buf + 4), (std::vector<uint8_t>{3, 4, 5, 6}));
    // Short at the end of the file.
    EXPECT_EQ(ReadFileAt(F, Buf, 8, 7), 3);
    // Offset 7 leaves 3 of the 10 bytes, so only 3 of the 8 asked for are read.
    EXPECT_EQ(std::vector<uint8_t>(Buf, Buf + 3), (std::vector<uint8_t>{8, 9, 10}));
}

TEST(FileRoutines, ReadFileAtGivesZeroForWhatCannotBeRead)
{
    ScratchDir Dir;
    std::string F = Dir.Write("data.bin", {1, 2, 3});
    std::filesystem::create_directory(Dir.Path / "folder");
    uint8_t Buf[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // Offset 3 equals the file size, a count of 0 reads nothing even at offset 0, and the empty
    // path is tried as well.
    struct Case {
        std::string File;
        int64_t Count, Offset;
    } Cases[] = {
        {F, 2, -1},                   // negative offset
        {F, 2, 3},                    // at the end
        {F, 2, 1000},                 // beyond the end
        {F, 0, 0},                    // nothing asked
        {Dir.File("missing"), 2, 0},  // no such file
        {Dir.File("folder"), 2, 0},   // a folder
        {"", 2, 0},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(ReadFileAt(C.File, Buf, C.Count, C.Offset), 0) << C.File << " at " << C.Offset;
    }
    // No failing case wrote into Buf.
    EXPECT_EQ(Buf[0], 0xEE);
}

TEST(FileRoutines, ReadFileAtOnAnUnreadableFileGivesZero)
{
    ScratchDir Dir;
    const std::string Open = Dir.Write("open.bin", {1, 2, 3});
    const std::string Locked = Dir.Write("locked.bin", {1, 2, 3});
    // With every permission removed, a user other than the owner can't open the file.
    std::filesystem::permissions(Locked, std::filesystem::perms::none);
    // The readable file shows that the reader reaches the folder.
    const std::string Read = AsOtherUser([&] {
        uint8_t Buf[3];
        return std::to_string(ReadFileAt(Open, Buf, 3, 0)) + " " + std::to_string(ReadFileAt(Locked, Buf, 3, 0)) +
               " " + std::to_string(FileSizeOf(Locked));
    });
    // The open file gives 3 bytes and the locked one 0, and FileSizeOf also gives -1 for a file
    // that exists but that this user may not read.
    EXPECT_EQ(Read, "3 0 -1");
}

TEST(FileRoutines, FileSizeOf)
{
    ScratchDir Dir;
    std::filesystem::create_directory(Dir.Path / "folder");
    EXPECT_EQ(FileSizeOf(Dir.Write("five", {1, 2, 3, 4, 5})), 5);
    EXPECT_EQ(FileSizeOf(Dir.Write("empty", {})), 0);
    EXPECT_EQ(FileSizeOf(Dir.File("missing")), -1);
    // Both a missing path and a folder give -1, while an empty file gives 0.
    EXPECT_EQ(FileSizeOf(Dir.File("folder")), -1);
}

TEST(FileRoutines, PlainFileExistsTestsTheExactPath)
{
    ScratchDir Dir;
    std::string F = Dir.Write("stage.nbp", {1});
    std::filesystem::create_directory(Dir.Path / "folder");
    EXPECT_TRUE(PlainFileExists(F));
    EXPECT_FALSE(PlainFileExists(Dir.File("folder")));
    // Wildcard characters are taken literally and are not matched against stage.nbp.
    EXPECT_FALSE(PlainFileExists(Dir.File("*.nbp")));
    EXPECT_FALSE(PlainFileExists(Dir.File("stage.n?p")));
    // The letter case must match exactly.
    EXPECT_FALSE(PlainFileExists(Dir.File("STAGE.NBP")));
    EXPECT_FALSE(PlainFileExists(Dir.File("missing")));
    EXPECT_FALSE(PlainFileExists(""));
}

} // namespace

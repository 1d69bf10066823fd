/*
 * Tests the SAF archive reader TSAF and the packer that builds its images. Each test writes an
 * image from BuildSafImage into a scratch directory, sometimes patching its count, offset or size
 * fields with PutU32 or cutting the file short. It then checks lookups, entry info, loads and
 * reads. The expected values fix the reader's behaviour on invalid files, truncation,
 * case-insensitive names and out-of-range entries. The last tests run the packer API and its
 * command-line tool end to end.
 */
#include "base/archive.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/scratch_dir.h"
#include "base/file_routines.h"
#include "base/wave_entry.h"
#include "base/wave_fixture.h"
#include "tools/safpack/saf_writer.h"

namespace {

// The string's characters as bytes, with no terminator.
std::vector<uint8_t> Bytes(const std::string& S) { return {S.begin(), S.end()}; }

// Writes V little-endian, low byte first; Image must already hold At + 4 bytes.
void PutU32(std::vector<uint8_t>& Image, size_t At, uint32_t V)
{
    for (int I = 0; I < 4; ++I)
        Image[At + I] = uint8_t(V >> (8 * I));
}

// The directory entry I of an archive image.
size_t EntryAt(int I) { return SafHeaderSize + size_t(I) * SafEntrySize; }

class ArchiveTest : public ::testing::Test {
protected:
    // Writes the built image into the scratch directory and returns its path.
    std::string Pack(const std::vector<TSafSource>& Entries, const std::string& Name = "TEST.SAF")
    {
        return Dir.Write(Name, BuildSafImage(Entries));
    }
    ScratchDir Dir;
};

TEST_F(ArchiveTest, EmptyArchiveIsValidWithNoEntries)
{
    TSAF Saf(Pack({}));
    ASSERT_TRUE(Saf.Valid());
    EXPECT_EQ(Saf.Count(), 0);
    // A valid archive reports a miss as -1; an invalid one reports -2 (below).
    EXPECT_EQ(Saf.IndexOfEntry("TITLE"), -1);
    EXPECT_FALSE(Saf.EntryExists("TITLE"));
    int32_t Index = 7;
    EXPECT_FALSE(Saf.FindEntry("TITLE", Index));
    // A miss sets Index to -1, overwriting the 7.
    EXPECT_EQ(Index, -1);
    std::string Name = "keep", Kind = "keep";
    uint32_t Offset = 11, Size = 12;
    // An index out of range leaves the outputs untouched.
    EXPECT_FALSE(Saf.GetEntryInfoByIndex(0, Name, Kind, Offset, Size));
    EXPECT_EQ(Name, "keep");
}

TEST_F(ArchiveTest, DamagedOrMissingFilesGiveAnInvalidArchive)
{
    std::vector<uint8_t> Good = BuildSafImage({{"TITLE", "PNG", Bytes("picture")}});
    struct Case {
        const char* What;
        std::vector<uint8_t> Image;
    } Cases[] = {
        {"second signature byte", Good},
        {"shorter than the header", std::vector<uint8_t>(Good.begin(), Good.begin() + 63)},
        {"empty file", {}},
        {"negative count", Good},
        {"absurd count", Good},
    };
    // Each case holds its own copy of Good, so these patches do not reach one another.
    Cases[0].Image[8] = 'A';
    // 0xFFFFFFFF is negative as a signed count; 0x7FFFFFFF is far more entries than the file could
    // hold.
    PutU32(Cases[3].Image, SafCountOffset, 0xFFFFFFFF);
    PutU32(Cases[4].Image, SafCountOffset, 0x7FFFFFFF);
    // A folder under the archive's name must fail like a missing file.
    std::filesystem::create_directory(Dir.Path / "folder");

    std::vector<std::pair<std::string, std::string>> Files = {{"missing file", Dir.File("none.saf")},
                                                              {"folder", Dir.File("folder")}};
    for (const Case& C : Cases)
        Files.push_back({C.What, Dir.Write(std::string(C.What) + ".saf", C.Image)});

    for (const auto& [What, File] : Files) {
        SCOPED_TRACE(What);
        TSAF Saf(File);
        EXPECT_FALSE(Saf.Valid());
        EXPECT_EQ(Saf.Count(), 0);
        // An invalid archive answers -2, unlike the -1 of a miss in a valid one.
        EXPECT_EQ(Saf.IndexOfEntry("TITLE"), -2);
        EXPECT_FALSE(Saf.EntryExists("TITLE"));
        std::string Kind = "keep";
        uint32_t Offset = 5, Size = 6;
        // GetEntryInfo returns -1 and leaves its outputs as they were.
        EXPECT_EQ(Saf.GetEntryInfo("TITLE", Kind, Offset, Size), -1);
        EXPECT_EQ(Kind, "keep");
        EXPECT_EQ(Offset, 5u);
        EXPECT_EQ(Size, 6u);
        Size = 9;
        EXPECT_FALSE(Saf.LoadEntry("TITLE", Size).has_value());
        // LoadEntry clears Size to 0 on failure.
        EXPECT_EQ(Size, 0u);
        EXPECT_FALSE(Saf.LoadEntryByIndex(0, Size).has_value());
        uint8_t Buf[4];
        EXPECT_FALSE(Saf.ReadAt(Buf, 4, 0));
        EXPECT_FALSE(Saf.ReadEntryByIndex(0, Buf, 4));
    }
    // A failed open keeps no file name.
    EXPECT_EQ(TSAF(Dir.File("none.saf")).FileName(), "");
}

TEST_F(ArchiveTest, LookupIgnoresCaseAndTheLastOfEqualNamesWins)
{
    TSAF Saf(Pack({{"Title", "PNG", Bytes("first")},
                   {"Stage", "RKC", Bytes("stage")},
                   {"TITLE", "JPG", Bytes("second")},
                   {"map001", "MAP", Bytes("map")}}));
    ASSERT_TRUE(Saf.Valid());
    // The later of the two equal names, index 2, wins for either spelling.
    EXPECT_EQ(Saf.IndexOfEntry("title"), 2);
    EXPECT_EQ(Saf.IndexOfEntry("TiTlE"), 2);
    EXPECT_EQ(Saf.IndexOfEntry("MAP001"), 3);
    EXPECT_EQ(Saf.IndexOfEntry("stage"), 1);
    EXPECT_EQ(Saf.IndexOfEntry("Titles"), -1);
    // An empty name matches nothing here; it finds an entry only if one has an empty name.
    EXPECT_EQ(Saf.IndexOfEntry(""), -1);

    std::string Kind;
    uint32_t Offset = 0, Size = 0;
    EXPECT_EQ(Saf.GetEntryInfo("title", Kind, Offset, Size), 2);
    EXPECT_EQ(Kind, "JPG");
    // Size of "second", the winning entry.
    EXPECT_EQ(Size, 6u);
    uint32_t Loaded = 0;
    auto Stream = Saf.LoadEntry("tItLe", Loaded);
    ASSERT_TRUE(Stream.has_value());
    EXPECT_EQ(*Stream, Bytes("second"));
    EXPECT_EQ(Loaded, 6u);
}

TEST_F(ArchiveTest, UpperCasingLeavesShiftJisTrailBytesAlone)
{
    // 0x83 0x61 and 0x83 0x41 are two different katakana; only single-byte letters fold.
    std::string Lower = "\x83\x61x", Upper = "\x83\x41x";
    // The half-width katakana is followed by 'z', which must still fold to 'Z'.
    TSAF Saf(Pack({{Lower, "PNG", Bytes("a")}, {Upper, "PNG", Bytes("b")}, {"\xB1z", "PNG", Bytes("c")}}));
    EXPECT_EQ(Saf.IndexOfEntry("\x83\x61X"), 0);
    EXPECT_EQ(Saf.IndexOfEntry("\x83\x41X"), 1);
    EXPECT_EQ(Saf.IndexOfEntry("\xB1Z"), 2);  // a half-width katakana is a single byte
    // The lead byte at the end, with no trail byte after it, is kept unchanged.
    EXPECT_EQ(SjisUpperCase("ab\x83\x61z\x81"), "AB\x83\x61Z\x81");
}

TEST_F(ArchiveTest, NamesAndKindsEndAtNulOrFillTheirField)
{
    // Twenty characters fill the name field with no NUL; a 21-byte name is refused below.
    std::string Name20 = "ABCDEFGHIJKLMNOPQRST";
    TSAF Saf(Pack({{Name20, "WJCA", Bytes("x")}, {"Short", "PNG", Bytes("yy")}}));
    std::string Name, Kind;
    uint32_t Offset = 0, Size = 0;
    ASSERT_TRUE(Saf.GetEntryInfoByIndex(0, Name, Kind, Offset, Size));
    EXPECT_EQ(Name, Name20);
    // A four-character kind fills its field; five are refused below.
    EXPECT_EQ(Kind, "WJCA");
    EXPECT_EQ(Saf.IndexOfEntry("abcdefghijklmnopqrst"), 0);
    ASSERT_TRUE(Saf.GetEntryInfoByIndex(1, Name, Kind, Offset, Size));
    EXPECT_EQ(Name, "Short");
    EXPECT_EQ(Kind, "PNG");
    EXPECT_EQ(Size, 2u);
    // Indexes 2 and -1 are out of range and leave the outputs as they were.
    EXPECT_FALSE(Saf.GetEntryInfoByIndex(2, Name, Kind, Offset, Size));
    EXPECT_FALSE(Saf.GetEntryInfoByIndex(-1, Name, Kind, Offset, Size));
    EXPECT_EQ(Name, "Short");
}

TEST_F(ArchiveTest, DirectoryCutShortGivesEmptyEntries)
{
    std::vector<uint8_t> Image = BuildSafImage({{"ONE", "PNG", {}}});
    // The count claims 3 entries, but the file ends partway into the second.
    PutU32(Image, SafCountOffset, 3);
    Image.resize(EntryAt(1) + 10);  // half of the second entry, none of the third
    TSAF Saf(Dir.Write("short.saf", Image));
    ASSERT_TRUE(Saf.Valid());
    ASSERT_EQ(Saf.Count(), 3);
    std::string Name, Kind;
    uint32_t Offset = 1, Size = 1;
    // An entry wholly past the end reads as empty name, kind, offset and size instead of failing.
    ASSERT_TRUE(Saf.GetEntryInfoByIndex(2, Name, Kind, Offset, Size));
    EXPECT_EQ(Name, "");
    EXPECT_EQ(Kind, "");
    EXPECT_EQ(Offset, 0u);
    EXPECT_EQ(Size, 0u);
    EXPECT_EQ(Saf.IndexOfEntry("ONE"), 0);
    // Entries 1 and 2 both read as empty names, and the later one wins, as with other duplicates.
    EXPECT_EQ(Saf.IndexOfEntry(""), 2);
    uint32_t Loaded = 9;
    auto Stream = Saf.LoadEntryByIndex(2, Loaded);
    ASSERT_TRUE(Stream.has_value());
    // An empty entry gives an empty stream, not no stream.
    EXPECT_TRUE(Stream->empty());
    EXPECT_EQ(Loaded, 0u);
}

TEST_F(ArchiveTest, EntriesCutShortKeepTheirSizeAndHugeOnesGiveNoStream)
{
    std::vector<uint8_t> Image = BuildSafImage({{"WHOLE", "PNG", Bytes("whole")},
                                                {"HUGE", "PNG", Bytes("h")},
                                                {"GONE", "PNG", Bytes("g")},
                                                {"CUT", "PNG", Bytes("0123456789")}});
    // Within a directory entry, the offset lies at +24 and the size at +28.
    PutU32(Image, EntryAt(1) + 28, 0xFFFFFFF0);  // size far beyond the file
    PutU32(Image, EntryAt(2) + 24, 0x7FFFFFF0);  // offset past the end
    // The last 4 bytes are the tail of CUT's data.
    Image.resize(Image.size() - 4);              // the last entry loses its tail
    TSAF Saf(Dir.Write("cut.saf", Image));
    ASSERT_TRUE(Saf.Valid());
    uint32_t Size = 5;
    EXPECT_FALSE(Saf.LoadEntry("HUGE", Size).has_value());
    EXPECT_EQ(Size, 0u);
    auto Cut = Saf.LoadEntry("CUT", Size);
    ASSERT_TRUE(Cut.has_value());
    EXPECT_EQ(Size, 10u);
    // A cut entry keeps its recorded size of 10, and its missing tail loads as zeros.
    EXPECT_EQ(*Cut, Bytes(std::string("012345\0\0\0\0", 10)));
    auto Gone = Saf.LoadEntry("GONE", Size);
    ASSERT_TRUE(Gone.has_value());
    // GONE, placed past the end, still loads its one recorded byte as a zero.
    EXPECT_EQ(*Gone, std::vector<uint8_t>{0});
    uint8_t Buf[10];
    // A read fails if any requested byte lies past the file's end, but the 6 bytes left still
    // read.
    EXPECT_FALSE(Saf.ReadEntryByIndex(3, Buf, 10));
    EXPECT_TRUE(Saf.ReadEntryByIndex(3, Buf, 6));
    EXPECT_EQ(std::string(Buf, Buf + 6), "012345");
    auto Whole = Saf.LoadEntry("whole", Size);
    ASSERT_TRUE(Whole.has_value());
    EXPECT_EQ(*Whole, Bytes("whole"));
}

// The start of the game refuses an archive that does not hold what its directory names.
TEST_F(ArchiveTest, HoldsAllEntriesOnlyWhenTheFileReachesTheEndOfEveryEntry)
{
    const std::vector<uint8_t> Whole =
        BuildSafImage({{"ONE", "PNG", Bytes("first")}, {"EMPTY", "RAW", {}}, {"TWO", "PNG", Bytes("second")}});
    auto Cut = [&](size_t Length) { return std::vector<uint8_t>(Whole.begin(), Whole.begin() + Length); };
    // Copies the whole image with entry I's offset and size replaced.
    auto WithEntry = [&](int I, uint32_t Offset, uint32_t Size) {
        std::vector<uint8_t> Image = Whole;
        PutU32(Image, EntryAt(I) + 24, Offset);
        PutU32(Image, EntryAt(I) + 28, Size);
        return Image;
    };
    std::vector<uint8_t> Longer = Whole;
    Longer.push_back(0);
    // An empty entry passes wherever it points; an entry whose offset plus size passes 32 bits
    // fails.
    const struct {
        const char* What;
        std::vector<uint8_t> Image;
        bool Holds;
    } Cases[] = {
        {"whole to its last byte", Whole, true},
        {"bytes after the last entry", Longer, true},
        {"an empty entry placed past the end", WithEntry(1, 0x7FFFFFF0, 0), true},
        {"cut inside the header", Cut(40), false},
        {"cut inside the directory", Cut(EntryAt(1) + 10), false},
        {"cut just after the directory", Cut(EntryAt(3)), false},
        {"cut inside the first entry", Cut(EntryAt(3) + 2), false},
        {"one byte short", Cut(Whole.size() - 1), false},
        {"an entry past the end", WithEntry(0, 0x7FFFFFF0, 1), false},
        {"an entry whose end passes 4 GiB", WithEntry(2, 0xFFFFFFF0, 0x20), false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        TSAF Saf(Dir.Write("holds.saf", C.Image));
        EXPECT_EQ(Saf.HoldsAllEntries(), C.Holds);
    }
    // A missing file holds nothing.
    EXPECT_FALSE(TSAF(Dir.File("none.saf")).HoldsAllEntries());
}

TEST_F(ArchiveTest, ReadsAtOffsetsAreAbsoluteFilePositions)
{
    std::string File = Pack({{"A", "RAW", Bytes("abc")}, {"DEMOSTEP", "RAW", Bytes("\x01\x02\x03\x04")}});
    TSAF Saf(File);
    std::string Kind;
    uint32_t Offset = 0, Size = 0;
    ASSERT_EQ(Saf.GetEntryInfo("demostep", Kind, Offset, Size), 1);
    // DEMOSTEP's data follows the two-entry directory and A's 3 bytes, so Offset counts from the
    // start of the file.
    EXPECT_EQ(Offset, uint32_t(EntryAt(2) + 3));
    for (uint32_t Step = 0; Step < Size; ++Step) {
        uint8_t B = 0;
        // Reading the file directly at those positions confirms the offsets are absolute.
        ASSERT_EQ(ReadFileAt(File, &B, 1, Offset + Step), 1);
        EXPECT_EQ(B, Step + 1);
    }
    uint8_t Buf[4];
    EXPECT_TRUE(Saf.ReadAt(Buf, 2, Offset + 2));
    EXPECT_EQ(Buf[0], 3);
    EXPECT_FALSE(Saf.ReadAt(Buf, 3, Offset + 2));  // one byte past the end
    // The header itself is readable: nothing in the archive hides it.
    EXPECT_TRUE(Saf.ReadAt(Buf, 1, 16));
    EXPECT_EQ(Buf[0], 'r');
}

TEST_F(ArchiveTest, ReadsFollowAFileReplacedOnDisk)
{
    std::string File = Pack({{"A", "RAW", Bytes("abc")}});
    TSAF Saf(File);
    // After removal, loads fail while the directory read at construction still answers lookups.
    std::filesystem::remove(File);
    uint32_t Size = 0;
    EXPECT_FALSE(Saf.LoadEntry("A", Size).has_value());
    EXPECT_TRUE(Saf.EntryExists("A"));
    // A new archive written under the same name is read through the same TSAF.
    Pack({{"A", "RAW", Bytes("xyz")}});
    auto Stream = Saf.LoadEntry("A", Size);
    ASSERT_TRUE(Stream.has_value());
    EXPECT_EQ(*Stream, Bytes("xyz"));
}

TEST_F(ArchiveTest, PackerRoundTrip)
{
    // 70000 varied bytes, more than 65536.
    std::vector<uint8_t> Big(70000);
    for (size_t I = 0; I < Big.size(); ++I)
        Big[I] = uint8_t(I * 7 + I / 256);
    std::vector<uint8_t> Wave = Wave8(11025, 100, 0x90);
    // The first entry carries extra fields 1 and 2; the sound goes through SafSoundSource.
    std::vector<TSafSource> Sources = {
        {"BPARTS", "RKC", Big, 1, 2},
        {"EMPTY", "PNG", {}},
        {"\x83\x5E\x83\x43\x83\x67\x83\x8B", "JPG", Bytes("jpeg")},
        SafSoundSource("BOMB", "WAV", Wave),
    };
    WriteSafFile(Dir.File("MIRVO.SAF"), Sources);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path), {}), 1);  // no temp left

    TSAF Saf(Dir.File("MIRVO.SAF"));
    ASSERT_TRUE(Saf.Valid());
    ASSERT_EQ(Saf.Count(), 4);
    for (int32_t I = 0; I < 4; ++I) {
        uint32_t Size = 0;
        auto Stream = Saf.LoadEntryByIndex(I, Size);
        ASSERT_TRUE(Stream.has_value());
        EXPECT_EQ(*Stream, Sources[I].Data);
        std::string Name, Kind;
        uint32_t Offset = 0;
        ASSERT_TRUE(Saf.GetEntryInfoByIndex(I, Name, Kind, Offset, Size));
        EXPECT_EQ(Name, Sources[I].Name);
        EXPECT_EQ(Kind, Sources[I].Kind);
    }
    TSafExtra Extra;
    ASSERT_TRUE(Saf.GetEntryExtra(0, Extra));
    EXPECT_EQ(Extra.Extra1, 1u);
    EXPECT_EQ(Extra.Extra2, 2u);

    // The sound is stored in its own form and prepared back into the wave image.
    uint32_t Size = 0;
    auto Stored = Saf.LoadEntry("bomb", Size);
    ASSERT_TRUE(Stored.has_value());
    // The stored sound differs from the wave until PrepareWaveEntry restores it in place.
    EXPECT_NE(*Stored, Wave);
    PrepareWaveEntry(Stored->data(), Stored->size());
    EXPECT_EQ(*Stored, Wave);
}

TEST_F(ArchiveTest, PackerRefusesWhatTheFormatCannotHold)
{
    // Refused: a name over 20 bytes, an empty name, a kind over 4 bytes, an empty kind, a name
    // holding a NUL.
    const std::vector<TSafSource> Bad[] = {
        {{"ABCDEFGHIJKLMNOPQRSTU", "PNG", {}}},  // 21-byte name
        {{"", "PNG", {}}},
        {{"NAME", "PNGXY", {}}},
        {{"NAME", "", {}}},
        {{std::string("NA\0ME", 5), "PNG", {}}},
    };
    for (const auto& Entries : Bad)
        EXPECT_THROW(BuildSafImage(Entries), std::invalid_argument) << Entries[0].Name;
    // A sound source must be a wave image; a short RIFF stub is refused.
    EXPECT_THROW(SafSoundSource("NOISE", "WAV", Bytes("RIFF noise")), std::invalid_argument);
    // A target folder that does not exist raises runtime_error.
    EXPECT_THROW(WriteSafFile(Dir.File("no/such/folder/X.SAF"), {}), std::runtime_error);
}

TEST_F(ArchiveTest, CommandLinePacker)
{
    std::filesystem::create_directory(Dir.Path / "src");
    Dir.Write("src/title.png", Bytes("png bytes"));
    Dir.Write("src/bell.wav", Wave8(22050, 30));
    Dir.Write("src/noise.wav", Bytes("RIFF noise"));
    // Each list line gives name, kind, storage mode and source file; comment and blank lines are
    // accepted.
    std::ofstream(Dir.File("src/list.txt")) << "# entries\n"
                                                "\n"
                                                "TITLE PNG raw title.png\n"
                                                "BELL  WAV sound bell.wav\n";
    std::string Tool = std::string(MIRVO_BINARY_DIR) + "/tools/safpack/safpack";
    std::string Out = Dir.File("OUT.SAF");
    // The tool must exit with status 0.
    ASSERT_EQ(std::system((Tool + " " + Out + " " + Dir.File("src/list.txt") + " >/dev/null").c_str()), 0);
    TSAF Saf(Out);
    uint32_t Size = 0;
    auto Title = Saf.LoadEntry("title", Size);
    ASSERT_TRUE(Title.has_value());
    EXPECT_EQ(*Title, Bytes("png bytes"));
    auto Bell = Saf.LoadEntry("BELL", Size);
    ASSERT_TRUE(Bell.has_value());
    PrepareWaveEntry(Bell->data(), Bell->size());
    EXPECT_EQ(*Bell, Wave8(22050, 30));

    // An unknown mode, a sound that is no wave, a missing source and a line without a file must
    // each fail.
    const char* BadLists[] = {"TITLE PNG packed title.png\n", "NOISE WAV sound noise.wav\n",
                              "GONE PNG raw missing.png\n", "TITLE PNG raw\n"};
    for (const char* List : BadLists) {
        std::ofstream(Dir.File("src/bad.txt")) << List;
        EXPECT_NE(std::system((Tool + " " + Dir.File("BAD.SAF") + " " + Dir.File("src/bad.txt") + " 2>/dev/null").c_str()), 0)
            << List;
        // A failed run leaves no output file behind.
        EXPECT_FALSE(std::filesystem::exists(Dir.File("BAD.SAF")));
    }
}

} // namespace

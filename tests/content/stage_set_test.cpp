/*
 * Guards the link between the shipped stage texts and the data version. A fixture copies data/ and
 * data/stages into a temporary folder, and each test changes the copy. CheckStageSetVersion then
 * gets the folder and the stages loaded from it, and it must refuse or accept the set. Check turns
 * the thrown runtime_error into its message, which is empty on a pass. StageSetVersionProblem is
 * tested alone against small version lists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "tools/content/content_build.h"
#include "tools/content/stage_set.h"
#include "tools/content/stage_text.h"

namespace {

namespace fs = std::filesystem;

// A copy of data/ with its stage texts, to change: writable even where the source is not.
struct StageSetCopy : ::testing::Test {
    // The process id in the name keeps runs in separate processes from sharing a folder.
    const fs::path Dir = fs::temp_directory_path() / ("mirvo-stage-set-" + std::to_string(getpid()));

    void SetUp() override
    {
        // Clearing first lets a test call SetUp again to get a fresh copy.
        fs::remove_all(Dir);
        fs::create_directories(Dir / "stages");
        for (const fs::directory_entry& E : fs::directory_iterator(MIRVO_SOURCE_DIR "/data"))
            if (E.is_regular_file())
                CopyWritable(E.path(), Dir / E.path().filename());
        for (const fs::directory_entry& E : fs::directory_iterator(MIRVO_SOURCE_DIR "/data/stages"))
            CopyWritable(E.path(), Dir / "stages" / E.path().filename());
    }
    void TearDown() override { fs::remove_all(Dir); }

    std::vector<TStageMap> Stages() const
    {
        std::vector<TStageMap> Out;
        // Stages load in the order of StageMapEntryName(N) until the first missing file, so
        // removing Map020.txt ends the list there and shortens the set.
        for (int32_t N = 0; fs::exists(Dir / "stages" / (StageMapEntryName(N) + ".txt")); ++N)
            Out.push_back(LoadStageText((Dir / "stages" / (StageMapEntryName(N) + ".txt")).string()).Map);
        return Out;
    }
    // What the check says of the copy; empty when it passes.
    std::string Check() const
    {
        try {
            CheckStageSetVersion(Dir.string(), Stages());
        } catch (const std::runtime_error& E) {
            return E.what();
        }
        return "";
    }
    static void CopyWritable(const fs::path& From, const fs::path& To)
    {
        fs::copy_file(From, To);
        // Adds owner read and write to whatever bits the copy kept.
        fs::permissions(To, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    }
    std::string Read(const std::string& File) const
    {
        std::ifstream In(Dir / File, std::ios::binary);
        if (!In)
            throw std::runtime_error("cannot read " + (Dir / File).string());
        return {std::istreambuf_iterator<char>(In), {}};
    }
    void Write(const std::string& File, const std::string& Text, std::ios::openmode Mode = std::ios::trunc) const
    {
        std::ofstream Out(Dir / File, std::ios::binary | Mode);
        Out << Text;
        Out.close();
        // Checked after close, so a failed flush is caught as well.
        if (!Out)
            throw std::runtime_error("cannot write " + (Dir / File).string());
    }
    void Replace(const std::string& File, const std::string& From, const std::string& To) const
    {
        std::string Text = Read(File);
        const size_t At = Text.find(From);
        // ASSERT_NE returns from this method only, leaving the file unchanged; the calling test
        // carries on.
        ASSERT_NE(At, std::string::npos) << From;
        Text.replace(At, From.size(), To);
        Write(File, Text);
    }
    void SetVersion(int32_t Version) const
    {
        std::istringstream In(Read("manifest.txt"));
        std::string Text, L;
        // Each line that starts with A_VERSION and a space is rewritten with the new value, and
        // other lines pass through. Every line, the last included, ends with a newline afterwards.
        while (std::getline(In, L))
            Text += (L.rfind("A_VERSION ", 0) == 0 ? "A_VERSION  DAT  int32 " + std::to_string(Version) : L) + "\n";
        Write("manifest.txt", Text);
    }
};

} // namespace

TEST_F(StageSetCopy, TheShippedStagesHaveTheirDataVersion)
{
    EXPECT_EQ(Check(), "");
}

TEST_F(StageSetCopy, AStageChangedWithoutANewVersionIsRefusedWithWhatToDo)
{
    const struct {
        const char* What;
        std::function<void(const StageSetCopy&)> Change;
    } Cases[] = {
        {"a cell", [](const StageSetCopy& C) { C.Replace("stages/Map019.txt", "@.", "@#"); }},
        {"the header", [](const StageSetCopy& C) { C.Replace("stages/Map018.txt", "centre yes", "centre no"); }},
        {"the order",
         [](const StageSetCopy& C) {
             // Swaps two stages through a third name, since renaming straight onto Map017 would
             // replace it.
             fs::rename(C.Dir / "stages/Map017.txt", C.Dir / "stages/Swap.txt");
             fs::rename(C.Dir / "stages/Map018.txt", C.Dir / "stages/Map017.txt");
             fs::rename(C.Dir / "stages/Swap.txt", C.Dir / "stages/Map018.txt");
         }},
        {"the count", [](const StageSetCopy& C) { fs::remove(C.Dir / "stages/Map020.txt"); }},
    };
    for (const auto& C : Cases) {
        // Each case starts from a fresh copy, so the changes of earlier cases do not pile up.
        SetUp();
        C.Change(*this);
        const std::string Why = Check();
        // The refusal must say that the stages changed and must also name the version to set.
        EXPECT_NE(Why.find("the stages changed"), std::string::npos) << C.What << ": " << Why;
        EXPECT_NE(Why.find("set A_VERSION in manifest.txt to"), std::string::npos) << C.What << ": " << Why;
    }
}

TEST_F(StageSetCopy, ANewVersionGivenToTheChangedStagesPasses)
{
    Replace("stages/Map019.txt", "@.", "@#");
    // The digest of the changed set, paired with version 900, is appended to the version list.
    const std::string Digest = StageSetDigest(Stages());
    Write("manifest-versions.txt", "900 " + Digest + "\n", std::ios::app);
    // Listing the pair alone does not pass while A_VERSION is unchanged; once A_VERSION is set to
    // 900, the check passes.
    EXPECT_NE(Check().find("set A_VERSION in manifest.txt to 901"), std::string::npos) << Check();
    SetVersion(900);
    EXPECT_EQ(Check(), "");
}

TEST(StageSetVersions, ABadListOfVersionsIsNamedByItsLine)
{
    EXPECT_NE(StageSetVersionProblem(3, "ab", "1 aa\n1 ab\n", "v").find("v:2: version 1 listed twice"),
              std::string::npos);
    EXPECT_NE(StageSetVersionProblem(3, "ab", "# c\nx ab\n", "v").find("v:2: expected VERSION DIGEST"),
              std::string::npos);
    EXPECT_NE(StageSetVersionProblem(3, "ab", "1 aa\n", "v").find("add the line \"3 ab\""), std::string::npos);
}

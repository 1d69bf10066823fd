/*
 * Checks the binding of the Vorbis decoding module through the global VorbisFileDLL. Binding fills
 * it once, a repeated bind keeps it, and ReleaseVorbisFile clears it. A failed bind throws
 * EVorbisFile and leaves it null.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "sound/ogg_fixture.h"
#include "sound/vorbis_file_dll.h"

namespace {

// Returns the bind failure's text, or an empty string when binding succeeds.
std::string BindError(const std::string& Path)
{
    try {
        BindVorbisFile(Path);
    } catch (const EVorbisFile& E) {
        return E.what();
    }
    return {};
}

TEST(VorbisBinding, BindsOnceAndReleases)
{
    BindVorbisFile(ModuleDir() + VorbisModuleName);
    ASSERT_NE(VorbisFileDLL, nullptr);
    TVorbisFileDLL* First = VorbisFileDLL;
    // A second bind, even from a path with no module, leaves the first binding in place.
    BindVorbisFile("/nowhere/" + std::string(VorbisModuleName));
    EXPECT_EQ(VorbisFileDLL, First);
    EXPECT_NE(VorbisFileDLL->wu_ov_read, nullptr);
    EXPECT_NE(VorbisFileDLL->wu_ScaleOutput, nullptr);
    int16_t Samples[3] = {1000, -30000, 30000};
    VorbisFileDLL->wu_ScaleOutput(Samples, 3, 2.0f);
    EXPECT_EQ(Samples[0], 2000);
    // -30000 × 2 = -60000 saturates to the int16 floor rather than wrapping.
    EXPECT_EQ(Samples[1], -32768);
    EXPECT_EQ(Samples[2], 32767);
    ReleaseVorbisFile();
    EXPECT_EQ(VorbisFileDLL, nullptr);
}

TEST(VorbisBinding, TheModuleIsWuvorbisDllBesideTheGame)
{
    EXPECT_STREQ(VorbisModuleName, "wuvorbis.dll");
    EXPECT_TRUE(std::filesystem::is_regular_file(ModuleDir() + "wuvorbis.dll"));
}

TEST(VorbisBinding, AMissingModuleNamesItsFullPath)
{
    // In the reported path, "." and "x/.." are resolved away.
    EXPECT_EQ(BindError("/nowhere/./x/../wuvorbis.dll"), "wuvorbis.dllが存在しません。\r\n(/nowhere/wuvorbis.dll)");
    EXPECT_EQ(VorbisFileDLL, nullptr);
}

TEST(VorbisBinding, AModuleWithoutAFunctionNamesTheFunction)
{
    EXPECT_EQ(BindError(BROKEN_MODULE), "関数(wu_ScaleOutput)の所得に失敗しました");
    EXPECT_EQ(VorbisFileDLL, nullptr);
}

} // namespace

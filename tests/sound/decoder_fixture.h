#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sound/ogg_data.h"
#include "sound/ogg_stream.h"
#include "sound/vorbis_file_dll.h"
#include "sound/ogg_fixture.h"
#include "sound/reference_pcm.h"

// Binds the decoder module the build made for the game, for one test; released after
// the test's own members are gone.
struct DecoderTest : ::testing::Test {
    DecoderTest() { BindVorbisFile(ModuleDir() + VorbisModuleName); }
    ~DecoderTest() override { ReleaseVorbisFile(); }

    static std::unique_ptr<TOggMemoryStream> Stream(const std::vector<uint8_t>& File)
    {
        auto S = std::make_unique<TOggMemoryStream>();
        S->Data = File;
        return S;
    }

    // The whole file decoded as it comes from the decoder (16-bit, its own channels).
    static std::vector<int16_t> ReferencePcm(const std::vector<uint8_t>& File)
    {
        auto Pcm = ::ReferencePcm(File);
        EXPECT_FALSE(Pcm.empty());
        return Pcm;
    }
};

#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sound/ogg_data.h"
#include "sound/ogg_stream.h"
#include "sound/vorbis_file_dll.h"
#include "sound/ogg_fixture.h"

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
        auto S = Stream(File);
        OggVorbis_File Vf{};
        EXPECT_EQ(VorbisFileDLL->wu_ov_open_callbacks(S.get(), &Vf, nullptr, 0, VorbisFileDLL->Callbacks), 0);
        S.release();
        std::vector<int16_t> Pcm;
        char Buffer[4096];
        int Section = 0;
        long Read;
        while ((Read = VorbisFileDLL->wu_ov_read(&Vf, Buffer, sizeof Buffer, 0, 2, 1, &Section)) > 0) {
            auto* P = reinterpret_cast<const int16_t*>(Buffer);
            Pcm.insert(Pcm.end(), P, P + Read / 2);
        }
        VorbisFileDLL->wu_ov_clear(&Vf);
        return Pcm;
    }
};

#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/ogg_stream.h"
#include "sound/vorbis_file_dll.h"

// Ogg data decoded straight through by the bound decoder module (16-bit, its own
// channels); empty when the decoder refuses it.
inline std::vector<int16_t> ReferencePcm(const std::vector<uint8_t>& File)
{
    auto S = std::make_unique<TOggMemoryStream>();
    S->Data = File;
    OggVorbis_File Vf{};
    if (VorbisFileDLL->wu_ov_open_callbacks(S.get(), &Vf, nullptr, 0, VorbisFileDLL->Callbacks) != 0)
        return {};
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

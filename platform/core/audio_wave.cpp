/*
 * Parses an in-memory RIFF WAVE block. It checks the header, walks the chunks checking each size,
 * reads the format chunk and points the image at the data chunk without copying. MakePcmClip then
 * turns such an image into interleaved stereo 16-bit frames.
 */
#include "platform/core/audio_wave.h"

#include <cstring>

namespace {

uint32_t U32(const uint8_t* P)
{
    // Little-endian reads, as RIFF stores its fields.
    return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}

uint16_t U16(const uint8_t* P) { return uint16_t(P[0] | P[1] << 8); }

bool Refuse(std::string& Error, const char* Why)
{
    Error = Why;
    return false;
}

} // namespace

bool ParseWaveImage(const uint8_t* Data, size_t Size, TWaveImage& Image, std::string& Error)
{
    if (Data == nullptr || Size < 12 || std::memcmp(Data, "RIFF", 4) != 0 || std::memcmp(Data + 8, "WAVE", 4) != 0)
        return Refuse(Error, "not a RIFF WAVE image");
    // The size field counts the bytes after the first 8; adding in 64 bits keeps 0xFFFFFFFF from
    // wrapping.
    uint64_t RiffEnd = uint64_t(U32(Data + 4)) + 8;
    if (RiffEnd > Size)
        return Refuse(Error, "RIFF size reaches past the block");
    if (RiffEnd < 12)
        return Refuse(Error, "RIFF size too small");

    bool HaveFormat = false;
    TWaveFormat Format;
    size_t Pos = 12;
    // The subtraction form needs room for an 8-byte chunk header without overflowing Pos.
    while (RiffEnd - Pos >= 8) {
        const uint8_t* Chunk = Data + Pos;
        uint32_t ChunkSize = U32(Chunk + 4);
        Pos += 8;
        // The size is compared with the space left rather than added to Pos, so a huge size cannot
        // wrap.
        if (ChunkSize > RiffEnd - Pos)
            return Refuse(Error, "chunk size reaches past the RIFF block");
        if (std::memcmp(Chunk, "fmt ", 4) == 0) {
            if (ChunkSize < 16)
                return Refuse(Error, "format chunk too short");
            if (U16(Chunk + 8) != 1)
                return Refuse(Error, "not PCM");
            Format.Channels = U16(Chunk + 10);
            Format.SamplesPerSec = U32(Chunk + 12);
            Format.BlockAlign = U16(Chunk + 20);
            Format.BitsPerSample = U16(Chunk + 22);
            if (Format.Channels < 1 || Format.Channels > 2)
                return Refuse(Error, "only mono and stereo");
            if (Format.BitsPerSample != 8 && Format.BitsPerSample != 16)
                return Refuse(Error, "only 8 and 16 bits per sample");
            // Stereo 16-bit needs 4, and mono 8-bit needs 1.
            if (Format.BlockAlign != Format.Channels * Format.BitsPerSample / 8)
                return Refuse(Error, "block alignment does not match the format");
            if (Format.SamplesPerSec < WaveMinRate || Format.SamplesPerSec > WaveMaxRate)
                return Refuse(Error, "sample rate out of range");
            HaveFormat = true;
        } else if (std::memcmp(Chunk, "data", 4) == 0) {
            if (!HaveFormat)
                return Refuse(Error, "data before the format chunk");
            Image.Format = Format;
            Image.Samples = Data + Pos;
            // A trailing partial frame is dropped: with BlockAlign 4, 10 bytes give 8.
            Image.SampleBytes = ChunkSize - ChunkSize % Format.BlockAlign;
            return true;
        }
        // Chunks are padded to even sizes; a missing pad at the very end is tolerated.
        Pos += ChunkSize + (ChunkSize & 1);
        if (Pos > RiffEnd)
            break;
    }
    return Refuse(Error, "no data chunk");
}

std::shared_ptr<const TPcmClip> MakePcmClip(const TWaveImage& Image)
{
    auto Clip = std::make_shared<TPcmClip>();
    Clip->Rate = Image.Format.SamplesPerSec;
    // Assumes an image that ParseWaveImage accepted, so BlockAlign is nonzero.
    size_t Count = Image.SampleBytes / Image.Format.BlockAlign;
    Clip->Frames.resize(Count * 2);
    const uint8_t* P = Image.Samples;
    for (size_t I = 0; I < Count; ++I) {
        int16_t S[2];
        for (int C = 0; C < Image.Format.Channels; ++C) {
            if (Image.Format.BitsPerSample == 8)
                S[C] = int16_t((int(*P++) - 128) * 256);
            else {
                S[C] = int16_t(U16(P));
                P += 2;
            }
        }
        Clip->Frames[I * 2] = S[0];
        // Mono is copied to both channels.
        Clip->Frames[I * 2 + 1] = Image.Format.Channels == 2 ? S[1] : S[0];
    }
    return Clip;
}

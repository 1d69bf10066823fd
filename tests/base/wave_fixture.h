/*
 * Builds little-endian RIFF WAVE byte images for tests. FormatChunk packs the body of a format
 * chunk. RiffImage writes the WAVE tag and then each chunk as its id, a 32-bit size and its data
 * padded to an even length, and puts the RIFF tag and the body size in front. Wave8 and Wave16
 * pair a format chunk with a data chunk, holding either constant 8-bit mono samples or computed
 * 16-bit stereo frames.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Builds RIFF WAVE images for tests.
struct WaveChunk {
    std::string Id;
    std::vector<uint8_t> Data;
};

// Writes the four bytes of X lowest first, so 0x11223344 becomes 44 33 22 11.
inline void AppendU32(std::vector<uint8_t>& V, uint32_t X)
{
    for (int I = 0; I < 4; ++I)
        V.push_back(uint8_t(X >> (8 * I)));
}

inline void AppendU16(std::vector<uint8_t>& V, uint16_t X)
{
    V.push_back(uint8_t(X));
    V.push_back(uint8_t(X >> 8));
}

inline std::vector<uint8_t> FormatChunk(uint16_t Channels, uint32_t Rate, uint16_t Bits, uint16_t Tag = 1)
{
    std::vector<uint8_t> F;
    // Bytes per frame: 2 channels of 16 bits give 4, and 1 channel of 8 bits gives 1.
    uint16_t Align = uint16_t(Channels * Bits / 8);
    AppendU16(F, Tag);
    AppendU16(F, Channels);
    AppendU32(F, Rate);
    // Average bytes per second, the rate times the frame size, for example 44100 * 4 = 176400 for
    // 16-bit stereo.
    AppendU32(F, Rate * Align);
    AppendU16(F, Align);
    AppendU16(F, Bits);
    return F;
}

inline std::vector<uint8_t> RiffImage(const std::vector<WaveChunk>& Chunks)
{
    std::vector<uint8_t> Body = {'W', 'A', 'V', 'E'};
    for (const WaveChunk& C : Chunks) {
        Body.insert(Body.end(), C.Id.begin(), C.Id.end());
        AppendU32(Body, uint32_t(C.Data.size()));
        Body.insert(Body.end(), C.Data.begin(), C.Data.end());
        // A chunk of odd length gets one pad byte that its size field does not count.
        if (C.Data.size() % 2)
            Body.push_back(0);
    }
    std::vector<uint8_t> Image = {'R', 'I', 'F', 'F'};
    // The RIFF size covers everything after this field, so a Wave8 image of an even frame count N
    // comes to 44 + N bytes in all.
    AppendU32(Image, uint32_t(Body.size()));
    Image.insert(Image.end(), Body.begin(), Body.end());
    return Image;
}

// 8-bit mono at Rate with Frames samples of value Sample.
inline std::vector<uint8_t> Wave8(uint32_t Rate, uint32_t Frames, uint8_t Sample = 0x80)
{
    return RiffImage({{"fmt ", FormatChunk(1, Rate, 8)}, {"data", std::vector<uint8_t>(Frames, Sample)}});
}

// 16-bit stereo at Rate; Sample(i) gives the left value of frame i, the right is its negation.
inline std::vector<uint8_t> Wave16(uint32_t Rate, uint32_t Frames, const std::function<int16_t(uint32_t)>& Sample)
{
    std::vector<uint8_t> Data;
    for (uint32_t I = 0; I < Frames; ++I) {
        AppendU16(Data, uint16_t(Sample(I)));
        // The right channel is the negated left value, and the cast to uint16_t stores negatives
        // in two's complement.
        AppendU16(Data, uint16_t(-Sample(I)));
    }
    return RiffImage({{"fmt ", FormatChunk(2, Rate, 16)}, {"data", Data}});
}

/*
 * Checks that the game's built-in resources are present and decode: seven cursors, three wave
 * sounds and two font strips. RegisterGameResources must run first, so that FindResource can find
 * them. Each resource is then passed through the platform's cursor, wave or bitmap reader and
 * checked for size and content.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>

#include "game/game_resources.h"
#include "graphics/core/bitmap.h"
#include "platform/core/audio_wave.h"
#include "platform/core/cursor_image.h"
#include "platform/core/resources.h"

namespace {

TEST(GameResources, CursorsSoundsAndFontsAreThereAndReadable) {
    RegisterGameResources();
    for (const char* Name : {"CURSOR1", "CURSOR2", "CURSOR3", "RC", "LC", "UC", "DC"}) {
        SCOPED_TRACE(Name);
        std::string Error;
        const auto Image = DecodeCursor(FindResource("CURSOR", Name), &Error);
        ASSERT_TRUE(Image) << Error;
        EXPECT_EQ(Image->Width, 32);
        size_t Opaque = 0;
        // Counts the pixels whose top byte, the alpha, is 255.
        for (uint32_t P : Image->Pixels) Opaque += (P >> 24) == 255;
        EXPECT_GT(Opaque, 40u);
        // A readable cursor has more than 40 opaque pixels and fewer than 512, half of its 32 x 32
        // area.
        EXPECT_LT(Opaque, 32u * 32u / 2);
    }
    for (const char* Name : {"CLICK", "CANCEL", "NONOWAV"}) {
        SCOPED_TRACE(Name);
        const auto Bytes = FindResource("WAVE", Name);
        TWaveImage W;
        std::string Error;
        ASSERT_TRUE(ParseWaveImage(Bytes.data(), Bytes.size(), W, Error)) << Error;
        EXPECT_GT(W.SampleBytes, 0u);
    }
    // The silent probe holds the wave player for about 0.1 s.
    const auto Probe = FindResource("WAVE", "NONOWAV");
    TWaveImage W;
    std::string Error;
    ASSERT_TRUE(ParseWaveImage(Probe.data(), Probe.size(), W, Error)) << Error;
    EXPECT_EQ(W.Format.Channels, 1);
    EXPECT_EQ(W.Format.BitsPerSample, 8);
    EXPECT_EQ(W.Format.SamplesPerSec, 11025u);
    ASSERT_EQ(W.SampleBytes, 1082u);
    // Every sample is 0x80, the midpoint of unsigned 8-bit PCM, so the probe is silence.
    EXPECT_TRUE(std::all_of(W.Samples, W.Samples + W.SampleBytes, [](uint8_t S) { return S == 0x80; }));
    for (const char* Name : {"MANW9E", "MANG9E"}) {
        SCOPED_TRACE(Name);
        // A BMP strip of 855 x 15 at 4 bits a pixel, read into 24 bits.
        const auto Bytes = FindResource("RKBMP", Name);
        ASSERT_GT(Bytes.size(), 30u);
        // Byte 28 of a BMP file is the low byte of the bits-per-pixel field in its info header.
        EXPECT_EQ(Bytes[28], 4);
        const auto Font = TBitmapX::CreateFromResource(Name, "RKBMP");
        // 95 cells of 9 pixels each give the strip's width of 855.
        EXPECT_EQ(Font->PixWidth, 95 * 9);
        EXPECT_EQ(Font->PixHeight, 15);
        // The glyph of "A" has ink and keyed background.
        int Ink = 0, Key = 0;
        for (int32_t Y = 0; Y < 15; ++Y)
            for (int32_t X = 33 * 9; X < 34 * 9; ++X) {
                const uint8_t* P = Font->PixelAddress(X, Y);
                (P[0] == 255 && P[1] == 0 && P[2] == 255 ? Key : Ink)++;
            }
        EXPECT_GT(Ink, 20);
        EXPECT_GT(Key, 40);
    }
}

} // namespace

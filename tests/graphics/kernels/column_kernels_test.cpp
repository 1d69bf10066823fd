// The column loops against their rules written one byte at a time, on the plain loops and
// on the vector loops where the processor has them.
#include <gtest/gtest.h>
#include <cstdint>
#include <random>
#include <vector>
#include "graphics/kernels/column_kernels.h"
#include "graphics/kernels/kernel_choice.h"

namespace {

std::vector<uint8_t> Bytes(size_t N, std::mt19937& Random) {
    std::vector<uint8_t> v(N);
    for (auto& b : v) b = uint8_t(Random());
    return v;
}

}  // namespace

TEST(ColumnKernels, ShuffleChunksPickTheirBytesOnEveryPath) {
    for (bool vector : {false, true}) {
        // The limit lasts for one pass; a limit only holds loops back, so without AVX2 the second
        // pass runs the widest loops the processor has.
        const TLoopLimit paths(vector ? TIsa::Avx2 : TIsa::Plain);
        // Reseeded each pass, so both paths get the same chunks and bytes.
        std::mt19937 random(11);
        // 96 bytes: Src reaches 64 and a high pick reads up to Src + 16 + 15 = 95.
        const std::vector<uint8_t> from = Bytes(96, random);
        // Chunks as the copies plan them: each byte from the low half, the high half or
        // neither; later chunks overlap the sixteenth byte of earlier ones.
        std::vector<TShuffleChunk> chunks;
        for (int32_t k = 0; k < 12; ++k) {
            TShuffleChunk c{};
            // Steps of 15 put each chunk's first byte on the previous chunk's sixteenth; the later
            // chunk wins, as in the expected loop, which follows the same order.
            c.Dst = 15 * k;
            c.Src = int32_t(random() % 65);
            for (int b = 0; b < 16; ++b) {
                // Picks 0 and 1 read the low half, 2 and 3 the high half, 4 neither; 0x80 marks an
                // unused half, and a byte with neither half becomes zero.
                const uint32_t pick = random() % 5;
                c.Lo[b] = pick < 2 ? uint8_t(random() % 16) : 0x80;
                c.Hi[b] = pick >= 2 && pick < 4 ? uint8_t(random() % 16) : 0x80;
            }
            chunks.push_back(c);
        }
        // 181 bytes reach the end of the last chunk, 165 + 16.
        std::vector<uint8_t> want(15 * 12 + 1, 9), got = want;
        for (const TShuffleChunk& c : chunks)
            for (int b = 0; b < 16; ++b)
                want[size_t(c.Dst + b)] = c.Lo[b] < 16   ? from[size_t(c.Src + c.Lo[b])]
                                          : c.Hi[b] < 16 ? from[size_t(c.Src + 16 + c.Hi[b])]
                                                         : 0;
        ShuffleChunks(got.data(), from.data(), chunks.data(), chunks.size());
        EXPECT_EQ(got, want) << "vector " << vector;
    }
}

TEST(ColumnKernels, HalfSpanBlendsOnceOrTwiceWhereTheMasksSay) {
    for (bool vector : {false, true}) {
        const TLoopLimit paths(vector ? TIsa::Avx2 : TIsa::Plain);
        std::mt19937 random(5);
        // 0 checks the empty run; 31, 32 and 33 sit around one 32-byte step; 101 leaves 5 after
        // three of them.
        for (int32_t count : {0, 1, 31, 32, 33, 64, 101}) {
            for (bool twice : {false, true}) {
                const std::vector<uint8_t> s = Bytes(size_t(count), random), d = Bytes(size_t(count), random);
                std::vector<uint8_t> once(static_cast<size_t>(count)), again(once.size());
                for (int32_t i = 0; i < count; ++i) {
                    once[size_t(i)] = random() % 3 ? 255 : 0;
                    again[size_t(i)] = random() % 2 ? 255 : 0;
                }
                std::vector<uint8_t> want = d, got = d;
                for (int32_t i = 0; i < count; ++i) {
                    uint8_t& w = want[size_t(i)];
                    // Each byte is halved before adding, so the sum stays in a byte: 255 and 255
                    // give 254.
                    if (once[size_t(i)]) w = uint8_t((s[size_t(i)] >> 1) + (w >> 1));
                    // The second pass blends the already blended byte with the source again.
                    if (twice && again[size_t(i)]) w = uint8_t((s[size_t(i)] >> 1) + (w >> 1));
                }
                HalfSpan(got.data(), s.data(), once.data(), twice ? again.data() : nullptr, count);
                EXPECT_EQ(got, want) << "vector " << vector << " count " << count << " twice " << twice;
            }
        }
    }
}

#include <gtest/gtest.h>

#include <vector>

#include "graphics/effects/effect_tables.h"
#include "graphics/kernels/cross_keep_kernels.h"
#include "graphics/kernels/kernel_choice.h"

// Every pair (old, new) at every fraction, on the loops of each set, in a row long enough
// for the vector loops and a tail and in a short row that only the narrower loops and the
// tail reach: the old bytes kept, and crossed as the fraction table says.
TEST(CrossKeepKernels, KeepTheOldBytesAndCrossThemTowardTheNew) {
    std::vector<uint8_t> olds, news;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) olds.push_back(uint8_t(a)), news.push_back(uint8_t(b));
    olds.push_back(7), news.push_back(250);
    for (TIsa isa : {TIsa::Avx2, TIsa::Sse2, TIsa::Plain})
        for (int32_t k = 0; k < 32; ++k) {
            std::vector<uint8_t> out = olds, kept(olds.size(), 1);
            const auto n = int32_t(out.size());
            {
                const TLoopLimit limit(isa);
                CrossKeepBytes(out.data(), kept.data(), news.data(), n - 17, k);
                CrossKeepBytes(out.data() + n - 17, kept.data() + n - 17, news.data() + n - 17, 17, k);
            }
            const auto& t = FractionTables[size_t(k)];
            for (size_t i = 0; i < out.size(); ++i) {
                const int a = olds[i], b = news[i];
                ASSERT_EQ(kept[i], a) << int(isa) << " " << k << " " << i;
                ASSERT_EQ(out[i], b >= a ? a + t[b - a] : a - t[a - b]) << int(isa) << " " << k << " " << a << " " << b;
            }
        }
}

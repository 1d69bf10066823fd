/*
 * A 64-bit Mersenne Twister, fixed-seeded on first use until Randomize reseeds it, feeds Random,
 * which TPickPool uses to hand out cells without replacement.
 */
#include "graphics/effects/effect_random.h"

#include <numeric>
#include <random>

namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 g(0x6d6972766fULL);
    return g;
}

}  // namespace

void Randomize(uint64_t Seed) { Generator().seed(Seed); }

int32_t Random(int32_t N) {
    if (N < 1) return 0;
    return std::uniform_int_distribution<int32_t>(0, N - 1)(Generator());
}

TPickPool::TPickPool(int32_t Count) : Cells(size_t(Count > 0 ? Count : 0)) {
    std::iota(Cells.begin(), Cells.end(), 0);
}

int32_t TPickPool::Draw() {
    Last = size_t(Random(int32_t(Cells.size())));
    return Cells[Last];
}

void TPickPool::Drop() {
    // The last cell fills the drawn slot, so a second Drop without a new Draw removes that moved
    // cell.
    Cells[Last] = Cells.back();
    Cells.pop_back();
}

int32_t TPickPool::Take() {
    const int32_t cell = Draw();
    Drop();
    return cell;
}

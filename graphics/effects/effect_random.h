#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The program's shared pseudo-random generator.
void Randomize(uint64_t Seed);
// A uniform integer 0..N-1 (0 when N < 1).
int32_t Random(int32_t N);

// Cells 0..Count-1 still to be drawn. A pick is uniform among the cells left, as drawing
// at random until an unmarked cell comes, without the retries.
class TPickPool {
public:
    explicit TPickPool(int32_t Count);
    // A cell drawn at random; it stays in the pool until Drop.
    int32_t Draw();
    // Removes the cell returned by the last Draw.
    void Drop();
    // Draw and Drop at once.
    int32_t Take();

private:
    std::vector<int32_t> Cells;
    size_t Last = 0;
};

#include "graphics/effects/scratch_bitmap.h"
#include "graphics/core/canvas.h"
#include <mutex>
#include <vector>

namespace {

// Enough for the pictures one effect holds at once (the source part, the old area and
// the work picture) and one nested effect.
constexpr size_t Kept = 6;

struct TPool {
    std::mutex Lock;
    std::vector<std::unique_ptr<TBitmapX>> Free;
};

TPool& Pool() {
    static TPool P;
    return P;
}

}  // namespace

TScratchBitmap::TScratchBitmap(int32_t Width, int32_t Height) {
    {
        TPool& P = Pool();
        const std::lock_guard<std::mutex> Guard(P.Lock);
        if (!P.Free.empty()) {
            // One of the right size if there is one, else the last given back.
            auto It = P.Free.end() - 1;
            for (auto I = P.Free.begin(); I != P.Free.end(); ++I)
                if ((*I)->Width() == Width && (*I)->Height() == Height) It = I;
            Bitmap = std::move(*It);
            P.Free.erase(It);
        }
    }
    if (!Bitmap) Bitmap = std::make_unique<TBitmapX>();
    Bitmap->SetSize(Width, Height);
    Bitmap->Canvas().SelectClipRgn(nullptr);
}

TScratchBitmap::~TScratchBitmap() {
    if (!Bitmap) return;
    TPool& P = Pool();
    const std::lock_guard<std::mutex> Guard(P.Lock);
    if (P.Free.size() < Kept) P.Free.push_back(std::move(Bitmap));
}

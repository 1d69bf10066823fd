#include <gtest/gtest.h>
#include "graphics/effects/scratch_bitmap.h"

TEST(ScratchBitmap, LeasesAreKeptForReuseAndNeverShared) {
    const TBitmapX* First;
    {
        const TScratchBitmap a(64, 48);
        const TScratchBitmap b(64, 48);
        EXPECT_NE(&*a, &*b);
        EXPECT_EQ(a->PixWidth, 64);
        EXPECT_EQ(b->PixHeight, 48);
        First = &*a;
        a->PixelAddress(63, 47)[0] = 7;
    }
    // Given back, the last picture of the asked size is lent again, pixels as they were left.
    const TScratchBitmap c(64, 48);
    EXPECT_EQ(&*c, First);
    EXPECT_EQ(c->PixelAddress(63, 47)[0], 7);
    const TScratchBitmap d(10, 300);
    EXPECT_NE(&*c, &*d);
    EXPECT_EQ(d->PixWidth, 10);
    EXPECT_EQ(d->PixHeight, 300);
    EXPECT_FALSE(d->HasAlpha);
}

#pragma once
#include "graphics/kernels/cpu_probe.h"

// The one place that chooses the row loops (kernel_choice.cpp): every entry point of
// alpha_kernels.h, column_kernels.h, cross_keep_kernels.h, effect_kernels.h and
// pixel_kernels.h runs the loops of the widest set that LoopIsa allows and the plain loops
// on what they leave. The loops of each set are declared in the family's *_loops.h and
// built in *_<set>.cpp.

// The widest set the loops run on now: the processor's, or narrower while a TLoopLimit lives.
TIsa LoopIsa();

// Holds the loops to Widest and the sets narrower while it lives, and restores the choice
// that was before it when it ends, however it ends: a test or benchmark of the narrower
// loops cannot leave them chosen for what runs after it. A limit never widens the loops.
class TLoopLimit {
public:
    explicit TLoopLimit(TIsa Widest);
    ~TLoopLimit();
    TLoopLimit(const TLoopLimit&) = delete;
    TLoopLimit& operator=(const TLoopLimit&) = delete;

private:
    TIsa Before;
};

/*
 * Runs the transitions that draw an entry of a SAF archive onto a target. The tests check which
 * transition values give a plain put, an instant blend or an animation, and how many backend ticks
 * each one takes. The fixture writes one packed picture named PIC to a temporary archive file
 * named after the process id, opens it, and deletes the file when the fixture is destroyed.
 * TransitionFromArchive draws the whole entry and TransitionFromArchiveRect draws a part of it;
 * the 64 x 48 target starts filled with 40 and is compared with the picture placed at (4, 3).
 */
#include <filesystem>
#include <unistd.h>

#include "base/archive.h"
#include "graphics/effect_fixture.h"
#include "graphics/transitions/transition.h"
#include "tools/packedimage/packed_encoder.h"
#include "tools/safpack/saf_writer.h"

namespace {

// An archive holding one packed picture, "PIC".
class TransitionArchiveTest : public EffectTest {
protected:
    // The body runs after the default member initialisers, so Path and Picture already exist when
    // the archive is written and opened.
    TransitionArchiveTest() {
        WriteSafFile(Path, {{"PIC", "RKC", EncodePacked(*Picture, false)}});
        Archive = std::make_unique<TSAF>(Path);
    }
    // Removing the file when each test ends keeps temporary archives from piling up.
    ~TransitionArchiveTest() override { std::filesystem::remove(Path); }

    // The process id in the name keeps test processes running at the same time from sharing one
    // file.
    std::string Path = (std::filesystem::temp_directory_path() /
                        ("mirvo-transition-" + std::to_string(::getpid()) + ".SAF")).string();
    std::unique_ptr<TBitmapX> Picture = Pattern(33, 21);
    std::unique_ptr<TSAF> Archive;
    std::unique_ptr<TBitmapX> Target = Filled(64, 48, 40);
};

}  // namespace

TEST_F(TransitionArchiveTest, EntryPointRules) {
    struct {
        int Value;
        int32_t Steps;
        bool WithControl, NoTransitions;
        uint64_t Ticks;
    } cases[] = {
        {trNone, 8, true, false, 0},       // a plain put, no wait
        {trCrossFade, 0, true, false, 0},  // Steps 0: a plain put
        {trCrossFade, 8, false, false, 0},
        {trCrossFade, 8, true, true, 0},   // transitions off: put at once
        {trBlindsDown, 8, true, false, (8 + 3) * 6},
        {38, 8, true, false, 6},           // a put between a timer start and its wait
        {200, 1, true, false, 6},
    };
    // Each case restarts the clock at 0 and refills the target, so ticks and pixels reflect only
    // this call.
    for (auto c : cases) {
        Backend.SetTime(0);
        Target = Filled(64, 48, 40);
        FlagBoard->Put(flNoTransitions, c.NoTransitions);
        TRecordingControl control(Backend);
        // The lowercase name "pic" finds PIC.
        TransitionFromArchive(*Target, 4, 3, *Archive, "pic", TTransition(c.Value), c.Steps, 5,
                              c.WithControl ? &control : nullptr);
        EXPECT_EQ(Mismatches(*Target, 4, 3, *Picture), 0) << c.Value;
        // Through this entry point trNone is a plain put with no wait; values 38 and 200 wait 6
        // ticks for Ms 5, and trBlindsDown takes (8 + 3) * 6 = 66 ticks.
        EXPECT_EQ(Now(), c.Ticks) << c.Value;
    }
}

TEST_F(TransitionArchiveTest, InstantModesDrawEvenWithoutStepsOrControl) {
    for (int value : {int(trAdd), int(trXor), int(trMultiply), int(trInvert)}) {
        Target = Filled(64, 48, 40);
        TransitionFromArchive(*Target, 4, 3, *Archive, "PIC", TTransition(value), 0, 100, nullptr);
        // Only the blue byte of the first pixel is checked, against the old value 40: for s = 100,
        // add gives 140, xor gives 100 ^ 40 = 76, multiply gives 4000 >> 8 = 15 and invert gives
        // 155.
        const uint8_t s = Picture->PixelAddress(0, 0)[0];
        const int expected = value == trAdd ? std::min(255, s + 40) : value == trXor ? (s ^ 40)
                             : value == trMultiply ? (s * 40) >> 8 : 255 - s;
        EXPECT_EQ(Target->PixelAddress(4, 3)[0], expected) << value;
        // No steps, no control and Ms 100, yet no time passes.
        EXPECT_EQ(Now(), 0u);
    }
}

// The whole-entry path ends the skip window; the part path hands the empty picture to
// Transition, which leaves the window as it is.
TEST_F(TransitionArchiveTest, MissingEntryDrawsNothing) {
    for (int value : {int(trNone), int(trFadeIn), int(trBlendPercent), int(trAdd), int(trIris)}) {
        // The skip window is opened before each call, so the flag shows which path closed it.
        EnableEffectSkip();
        TRecordingControl control(Backend);
        TransitionFromArchive(*Target, 4, 3, *Archive, "NOPE", TTransition(value), 8, 5, &control);
        EXPECT_FALSE(Flag(flSkippable)) << value;
        EnableEffectSkip();
        TransitionFromArchiveRect(*Target, 4, 3, {0, 0, 8, 8}, *Archive, "NOPE", TTransition(value), 8, 5, &control);
        EXPECT_TRUE(Flag(flSkippable)) << value;
        // Neither call repaints, and the target stays 40 everywhere.
        EXPECT_EQ(control.Count(), 0u);
    }
    EXPECT_EQ(NotValue(*Target, {0, 0, 64, 48}, 40), 0);
}

TEST_F(TransitionArchiveTest, RectPutsAPartOfTheEntry) {
    TRecordingControl control(Backend);
    // The rect {10, 5, 30, 21} is 20 x 16 and lands at the target origin.
    TransitionFromArchiveRect(*Target, 0, 0, {10, 5, 30, 21}, *Archive, "PIC", trFadeIn, 3, 1, &control);
    // The expected part is cut straight from the source picture with BlitCopy.
    auto part = TBitmapX::CreateBlank(20, 16, 0, false);
    part->BlitCopy(0, 0, {10, 5, 30, 21}, *Picture, false);
    EXPECT_EQ(Mismatches(*Target, 0, 0, *part), 0);
    EXPECT_EQ(control.Count(), 4u + 1u);
}

TEST_F(TransitionArchiveTest, EveryAnimatedValueEndsWithTheEntry) {
    for (int value = 4; value <= 40; ++value) {
        // These values do not end on an exact copy of the entry: the blends leave mixed bytes and
        // invert flips them, so the exact check skips them.
        if (value == trBlendPercent || value == trHalfBlend || value == trBlendColumns || value == trBlendRows ||
            value == trInvert)
            continue;
        Target = Filled(64, 48, 40);
        TRecordingControl control(Backend);
        TransitionFromArchive(*Target, 4, 3, *Archive, "PIC", TTransition(value), 8, 2, &control);
        EXPECT_EQ(Mismatches(*Target, 4, 3, *Picture), 0) << value;
        EXPECT_GE(control.Count(), 1u) << value;
    }
}

/*
 * Tests PollKeys, which copies the key table into the flag board. Each key sets its own flag plus
 * summary flags such as flAnyKey, flAnyArrow and the confirm latches. HeadlessBase supplies the
 * key table and FlagBoard. Hold clears the table and presses only the listed keys.
 */
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>
#include "base/flags.h"
#include "base/poll_keys.h"
#include "platform/core/keys.h"
#include "base/headless_base.h"

namespace {

struct PollKeysTest : ::testing::Test, HeadlessBase {
    void Hold(std::initializer_list<uint16_t> Keys) {
        KeyTable().Clear();
        for (uint16_t K : Keys) KeyTable().SetKey(K, true);
    }
    // Flag indices come out in ascending order, so the expected lists must be written in that
    // order.
    std::vector<int32_t> SetFlags() const {
        std::vector<int32_t> R;
        for (int32_t I = 0; I < FlagBoardSize; ++I)
            if (FlagBoard->Get(I)) R.push_back(I);
        return R;
    }
};

TEST_F(PollKeysTest, KeysSetTheirFlagsAndTheSummaries) {
    struct Case {
        std::vector<uint16_t> Keys;
        bool Full;
        std::vector<int32_t> Flags;
    };
    // What the cases show: numpad 8 or T gives up, V gives down, numpad 6 gives right. Z and
    // Return set both confirm flags, but Z sets flAnyKey only on a full poll. On a partial poll, X
    // with numpad 5 sets nothing. On a full poll, numpad 0 sets only flPad0. Shift and Ctrl never
    // set flAnyKey.
    const Case Cases[] = {
        {{}, false, {}},
        {{VK_NUMPAD0 + 8}, false, {flAnyKey, flKeyUp, flPad8, flAnyArrow}},
        {{'T'}, false, {flAnyKey, flKeyUp, flAnyArrow}},
        {{VK_LEFT}, false, {flAnyKey, flKeyLeft, flAnyArrow}},
        {{'V'}, false, {flAnyKey, flKeyDown, flAnyArrow}},
        {{VK_NUMPAD0 + 6}, false, {flAnyKey, flKeyRight, flPad6, flAnyArrow}},
        {{'Z'}, false, {flConfirm, flConfirm2, flKeyZ}},
        {{'Z'}, true, {flConfirm, flConfirm2, flAnyKey, flKeyZ}},
        {{VK_RETURN}, false, {flConfirm, flConfirm2, flAnyKey, flKeyReturn}},
        {{VK_ESCAPE}, false, {flAnyKey, flKeyEscape}},
        {{VK_SPACE}, false, {flAnyKey, flKeySpace}},
        {{'X', VK_NUMPAD0 + 5}, false, {}},
        {{'X'}, true, {flAnyKey, flKeyX}},
        {{VK_NUMPAD0 + 5}, true, {flAnyKey, flPad5}},
        {{VK_NUMPAD0}, true, {flPad0}},
        {{VK_LSHIFT, VK_RCONTROL}, false, {flKeyShift, flKeyCtrl}},
    };
    for (const Case& C : Cases) {
        // The board is cleared before each case, so flags left from the previous case cannot show.
        for (int32_t I = 0; I < FlagBoardSize; ++I) FlagBoard->Put(I, false);
        KeyTable().Clear();
        for (uint16_t K : C.Keys) KeyTable().SetKey(K, true);
        PollKeys(C.Full);
        EXPECT_EQ(SetFlags(), C.Flags) << "first key " << (C.Keys.empty() ? 0 : C.Keys[0]) << " full " << C.Full;
    }
}

// A partial poll leaves the X, C and numpad flags as the last full poll set them, but still clears
// flAnyKey. The next full poll clears them.
TEST_F(PollKeysTest, KeysNotPolledKeepTheirLastValues) {
    Hold({'X', 'C', VK_NUMPAD0 + 1});
    PollKeys(true);
    Hold({});
    PollKeys(false);
    EXPECT_TRUE(FlagBoard->Get(flKeyX));
    EXPECT_TRUE(FlagBoard->Get(flKeyC));
    EXPECT_TRUE(FlagBoard->Get(flPad1));
    EXPECT_FALSE(FlagBoard->Get(flAnyKey));
    PollKeys(true);
    EXPECT_FALSE(FlagBoard->Get(flKeyX));
}

// The confirm flags are latches: they stay on after Return is released, while flKeyReturn follows
// the key.
TEST_F(PollKeysTest, ConfirmLatchOutlivesTheKey) {
    Hold({VK_RETURN});
    PollKeys(false);
    Hold({});
    PollKeys(false);
    EXPECT_FALSE(FlagBoard->Get(flKeyReturn));
    EXPECT_TRUE(FlagBoard->Get(flConfirm));
    EXPECT_TRUE(FlagBoard->Get(flConfirm2));
}

// SetOff returns true after turning a set flag off. The next poll sets flKeyUp again because Up is
// still held.
TEST_F(PollKeysTest, ClearedDirectionComesBackWhileTheKeyIsDown) {
    Hold({VK_UP});
    PollKeys(false);
    EXPECT_TRUE(FlagBoard->SetOff(flKeyUp));
    PollKeys(false);
    EXPECT_TRUE(FlagBoard->Get(flKeyUp));
}

// Configure with false, false pins flKeyUp off. A held Up then sets neither it nor the summaries
// flAnyArrow and flAnyKey, while flCapsLock follows caps lock.
TEST_F(PollKeysTest, CapsLockToggleAndPinnedFlags) {
    KeyTable().SetCapsLock(true);
    FlagBoard->Configure(flKeyUp, false, false);
    Hold({VK_UP});
    KeyTable().SetCapsLock(true);
    PollKeys(false);
    EXPECT_TRUE(FlagBoard->Get(flCapsLock));
    EXPECT_FALSE(FlagBoard->Get(flKeyUp));
    EXPECT_FALSE(FlagBoard->Get(flAnyArrow));
    EXPECT_FALSE(FlagBoard->Get(flAnyKey));
}

}  // namespace

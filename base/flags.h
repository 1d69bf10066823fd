#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Flag numbers of the game's board.
enum : int32_t {
    flMenuCancel = 0,
    flConfirm = 2,
    flConfirm2 = 3,
    flMusicOff = 4,
    flClickSoundOff = 5,
    flEffectSoundOff = 6,
    flNoTransitions = 8,
    flModeSwitched = 9,
    flNoModeChange = 10,
    flNoPaint = 13,
    flMouseLeft = 16,
    flMouseRight = 17,
    flSkippable = 19,
    flSkipped = 20,
    flKeyShift = 22,
    flKeyCtrl = 23,
    flCapsLock = 24,
    flAnyKey = 25,
    flKeyLeft = 26,
    flKeyRight = 27,
    flKeyUp = 28,
    flKeyDown = 29,
    flKeySpace = 30,
    flKeyReturn = 31,
    flKeyEscape = 32,
    flKeyZ = 33,
    flKeyX = 34,
    flKeyC = 35,
    flPad2 = 36,
    flPad4 = 37,
    flPad6 = 38,
    flPad8 = 39,
    flPad1 = 40,
    flPad3 = 41,
    flPad5 = 42,
    flPad7 = 43,
    flPad9 = 44,
    flPad0 = 45,
    flAnyArrow = 56,
};

// Number of flags on the game's board.
constexpr int32_t FlagBoardSize = 60;

// A board of numbered Boolean flags, each with a write-enable bit.
class TFlag {
public:
    explicit TFlag(int32_t Count);

    int32_t Count() const { return int32_t(Values.size()); }
    bool SetOn(int32_t Index);
    bool SetOff(int32_t Index);
    bool Get(int32_t Index) const;
    void Put(int32_t Index, bool Value);
    // Stores the value and the write-enable bit, pinned or not.
    void Configure(int32_t Index, bool Value, bool Writable);

private:
    bool InRange(int32_t Index) const { return Index >= 0 && Index < Count(); }
    std::vector<uint8_t> Values;
    std::vector<uint8_t> Writable;
};

// The board shared by the game's parts; exists from BaseStartUp to BaseShutDown.
extern TFlag* FlagBoard;

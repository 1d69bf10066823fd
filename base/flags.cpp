/*
 * Keeps one byte per flag and a matching write-enable byte. SetOn, SetOff and Put obey that byte,
 * Configure overrides it, and any index out of range is ignored.
 */
#include "base/flags.h"

TFlag* FlagBoard = nullptr;

// A negative count gives an empty board. Every flag starts off and writable.
TFlag::TFlag(int32_t Count) : Values(size_t(Count > 0 ? Count : 0), 0), Writable(Values.size(), 1) {}

bool TFlag::SetOn(int32_t Index) {
    if (!InRange(Index) || !Writable[size_t(Index)]) return false;
    Values[size_t(Index)] = 1;
    return true;
}

bool TFlag::SetOff(int32_t Index) {
    if (!InRange(Index) || !Writable[size_t(Index)]) return false;
    Values[size_t(Index)] = 0;
    return true;
}

bool TFlag::Get(int32_t Index) const { return InRange(Index) && Values[size_t(Index)] != 0; }

void TFlag::Put(int32_t Index, bool Value) {
    // Unlike SetOn and SetOff, it gives no sign when the write is refused.
    if (InRange(Index) && Writable[size_t(Index)]) Values[size_t(Index)] = Value ? 1 : 0;
}

// The only way to change a flag whose write-enable byte is off.
void TFlag::Configure(int32_t Index, bool Value, bool IsWritable) {
    if (!InRange(Index)) return;
    Values[size_t(Index)] = Value ? 1 : 0;
    Writable[size_t(Index)] = IsWritable ? 1 : 0;
}

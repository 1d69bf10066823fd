/*
 * Mixes the decoded halves of the loaded tracks, at most eight per mix, into one output buffer of
 * two halves. Produce runs on the refill thread: it flips OutputOffset to the other half and calls
 * Mix, which asks each filled slot's data to decode its next half and sums the 16-bit samples. The
 * main thread changes slots or stops a track only after setting Held and waiting in WaitMixed
 * until Mixing is false, so no mix reads a slot or a block while it changes.
 */
#include "sound/ogg_player.h"

#include <algorithm>
#include <cstring>

#include "sound/ogg_data.h"

TOggPlayer::TOggPlayer(uint32_t BufferSize, int32_t TrackCount)
    : Output(BufferSize & ~7u, 0), Tracks(size_t(std::max(TrackCount, 0)))
{
    Reset();
}

TOggPlayer::~TOggPlayer() { Reset(); }

TOggData* TOggPlayer::Slot(int32_t Track) const
{
    return Track >= 0 && size_t(Track) < Tracks.size() ? Tracks[size_t(Track)].load() : nullptr;
}

// Holds off new mixes (they find Held set and skip the slots) and waits for one under way.
void TOggPlayer::WaitMixed()
{
    // wait(true) blocks while Mixing holds true; Mix wakes it with notify_all, and the loop checks
    // again.
    while (Mixing.load())
        Mixing.wait(true);
}

void TOggPlayer::Reset()
{
    Held = true;
    WaitMixed();
    for (auto& T : Tracks)
        T = nullptr;
    std::fill(Output.begin(), Output.end(), 0);
    Held = false;
}

void TOggPlayer::SetData(int32_t Track, TOggData* Data)
{
    Held = true;
    WaitMixed();
    // Each Produce decodes the data's next half, so a data in two slots would use up two halves in
    // one mix.
    if (Data != nullptr)
        for (auto& T : Tracks)
            if (T.load() == Data)
                T = nullptr;
    if (Track >= 0 && size_t(Track) < Tracks.size())
        Tracks[size_t(Track)] = Data;
    Held = false;
}

void TOggPlayer::SetVolume(int32_t Track, float Volume)
{
    if (TOggData* D = Slot(Track))
        D->SetVolume(0, Volume);
}

uint8_t TOggPlayer::GetState(int32_t Track) const
{
    TOggData* D = Slot(Track);
    return D ? D->GetState() : 0;
}

void TOggPlayer::Play(int32_t Track, bool Loop)
{
    if (TOggData* D = Slot(Track))
        D->Play(Loop);
}

void TOggPlayer::Stop(int32_t Track)
{
    TOggData* D = Slot(Track);
    if (D == nullptr)
        return;
    Held = true;
    WaitMixed();
    D->Stop();
    Held = false;
}

int32_t TOggPlayer::Produce()
{
    uint32_t Half = uint32_t(Output.size() / 2);
    // OutputOffset starts at 0, so the first mix goes into the second half; GetBuffer then points
    // at the half just mixed.
    OutputOffset = OutputOffset == 0 ? Half : 0;
    return Mix(Output.data() + OutputOffset, Half);
}

int32_t TOggPlayer::Mix(uint8_t* Dest, uint32_t Bytes)
{
    // Mixing is set before Held is read, and the main thread sets Held before reading Mixing, so
    // either this mix sees Held or the main thread waits for it.
    Mixing = true;
    const int16_t* Blocks[8];
    size_t Count = 0;
    if (!Held.load())
        for (auto& T : Tracks) {
            TOggData* D = T.load();
            // A data whose half is shorter than Bytes would be read past its block, so it is
            // skipped, as is one whose Produce gives nothing.
            if (D != nullptr && Count < std::size(Blocks) && D->HalfSize() >= Bytes && D->Produce() > 0)
                Blocks[Count++] = reinterpret_cast<const int16_t*>(D->GetBlock());
        }
    auto* Out = reinterpret_cast<int16_t*>(Dest);
    if (Count == 0)
        std::memset(Dest, 0, Bytes);
    else
        for (uint32_t I = 0; I < Bytes / 2; ++I) {
            int32_t Sum = 0;
            for (size_t B = 0; B < Count; ++B)
                Sum += Blocks[B][I];
            // Sums beyond 16 bits are clipped: 30000 + 10000 gives 32767.
            Out[I] = int16_t(std::clamp(Sum, -32767, 32767));
        }
    Mixing = false;
    Mixing.notify_all();
    return int32_t(Bytes);
}

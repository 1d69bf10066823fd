#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

class TOggData;

// The music player: mixes the decoded blocks of its tracks into an output of two halves.
// Produce runs on the refill thread; the main thread changes tracks only while it is
// not mixing (Mixing is the hand-over).
class TOggPlayer {
public:
    TOggPlayer(uint32_t BufferSize, int32_t TrackCount);
    ~TOggPlayer();
    TOggPlayer(const TOggPlayer&) = delete;
    TOggPlayer& operator=(const TOggPlayer&) = delete;

    void Reset();
    // Puts Data into slot Track (null empties it); a data sits in one slot at most.
    void SetData(int32_t Track, TOggData* Data);
    void SetVolume(int32_t Track, float Volume);
    uint8_t GetState(int32_t Track) const;
    void Play(int32_t Track, bool Loop);
    // Stops the track: it rewinds and its block is cleared once no mix reads it.
    void Stop(int32_t Track);

    // Refill thread: mixes the next half; its byte count.
    int32_t Produce();
    const uint8_t* GetBuffer() const { return Output.data() + OutputOffset; }
    int32_t Mix(uint8_t* Dest, uint32_t Bytes);

    std::atomic<bool> Mixing{false};

private:
    TOggData* Slot(int32_t Track) const;
    void WaitMixed();

    std::vector<uint8_t> Output;
    uint32_t OutputOffset = 0;
    std::vector<std::atomic<TOggData*>> Tracks;
    std::atomic<bool> Held{false};
};

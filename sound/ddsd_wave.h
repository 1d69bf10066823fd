#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "platform/core/ds_buffer.h"

class TDDSD;
class TDDSDChannel;
class TDSEvents;
class TDDSDGenWave;

// The fill callback of a streaming wave: write Length bytes at Offset (refill thread).
using TDDSDFillEvent = std::function<void(TDDSDGenWave* Sender, TDDSDChannel* Channel, uint32_t Offset, uint32_t Length)>;

// The refill thread of a streaming wave: waits for the notifications of the two halves
// and asks for the half that has just finished playing.
class TDDSDNotifyThread {
public:
    explicit TDDSDNotifyThread(TDDSDGenWave& Wave);
    // Asks the thread to end and waits for it (one wait time-out plus a fill at most).
    ~TDDSDNotifyThread();
    TDDSDNotifyThread(const TDDSDNotifyThread&) = delete;
    TDDSDNotifyThread& operator=(const TDDSDNotifyThread&) = delete;

private:
    void Execute();
    void Refill();
    void Stopped(const char* Why);
    TDDSDGenWave& Wave;
    std::atomic<bool> Terminated{false};
    std::thread Thread;
};

// A secondary buffer of the component. A streaming wave loops forever; its refill
// thread calls OnFill for each half once the other half starts playing.
class TDDSDGenWave {
public:
    TDDSDGenWave(TDDSD& DDSD, int32_t Rate, uint16_t Bits, bool Stereo, uint32_t Size);
    virtual ~TDDSDGenWave();
    TDDSDGenWave(const TDDSDGenWave&) = delete;
    TDDSDGenWave& operator=(const TDDSDGenWave&) = delete;

    // Copies Length bytes to Offset of the buffer (going on at its start past the end).
    void WriteData(uint32_t Offset, const void* Data, uint32_t Length);
    // The second half (Offset Half) or the first (Offset 0) through OnFill.
    void CallFill(bool FillSecond);

    std::shared_ptr<TDSBuffer> Buffer;  // null without a device
    TDSFormat Format;
    uint32_t Size;
    uint32_t Half = 0;
    // Set before the wave first plays; called on the refill thread.
    TDDSDFillEvent OnFill;
    TDDSDChannel* Channel = nullptr;
    std::shared_ptr<TDSEvents> Events;

protected:
    TDDSD& DDSD;
    std::unique_ptr<TDDSDNotifyThread> Thread;
};

// The streaming wave the music plays through.
class TDDSDWaveData : public TDDSDGenWave {
public:
    using TDDSDGenWave::TDDSDGenWave;
};

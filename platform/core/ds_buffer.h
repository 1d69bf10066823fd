#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class TDSDevice;
class TDSEvents;

// PCM format of a buffer.
struct TDSFormat {
    uint32_t Rate = 0;
    uint16_t Bits = 0;      // 8 (unsigned) or 16 (signed)
    uint16_t Channels = 0;  // 1 or 2
    uint32_t BlockAlign() const { return uint32_t(Channels) * Bits / 8; }
};

// Results in the manner of the sound device: 0 is success.
constexpr int32_t DS_OK = 0;
constexpr int32_t DSERR_INVALIDPARAM = int32_t(0x80070057);
constexpr int32_t DSERR_BADFORMAT = int32_t(0x88780064);

constexpr uint32_t DSBPN_OFFSETSTOP = 0xFFFFFFFF;
constexpr uint32_t DSBSTATUS_PLAYING = 1;
constexpr uint32_t DSBSTATUS_LOOPING = 4;
constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBPAN_LEFT = -10000, DSBPAN_RIGHT = 10000;

// A notification position: when the play cursor reaches Offset (DSBPN_OFFSETSTOP: when
// the buffer stops), event Index of Events is signalled.
struct TDSNotifyPosition {
    uint32_t Offset = 0;
    std::shared_ptr<TDSEvents> Events;
    int32_t Index = 0;
};

// A secondary buffer: a ring of PCM bytes that the mixer plays in a loop from its play
// cursor, with volume in hundredths of a dB, pan and notification positions. Every
// method is safe against the mixer's thread.
class TDSBuffer {
public:
    TDSBuffer(TDSDevice& Device, const TDSFormat& Format, uint32_t Size);
    ~TDSBuffer();
    TDSBuffer(const TDSBuffer&) = delete;
    TDSBuffer& operator=(const TDSBuffer&) = delete;

    const TDSFormat& Format() const { return FFormat; }
    uint32_t Size() const { return uint32_t(FData.size()); }

    // Copies Length bytes from Data to Offset, going on at the start past the end.
    int32_t Write(uint32_t Offset, const void* Data, uint32_t Length);
    // Copies Length bytes at Offset out of the buffer, the same way.
    int32_t Read(uint32_t Offset, void* Data, uint32_t Length);
    // Plays in a loop from the play cursor.
    int32_t Play();
    // Stops where it is and signals the stop positions.
    int32_t Stop();
    int32_t SetCurrentPosition(uint32_t Offset);
    // The play cursor (start of what the device mixed last) and the write cursor (end
    // of it: the first byte that is safe to write).
    int32_t GetCurrentPosition(uint32_t& Play, uint32_t& Write);
    uint32_t GetStatus();
    int32_t SetVolume(int32_t Volume);
    int32_t SetPan(int32_t Pan);
    int32_t SetNotificationPositions(const std::vector<TDSNotifyPosition>& Positions);

    // Mixer side (the device's lock held): adds Frames device frames into Mix, or moves on.
    void MixInto(int32_t* Mix, uint32_t Frames, uint32_t DeviceRate, bool Mono);
    void Skip(uint64_t Frames, uint32_t DeviceRate);

private:
    uint32_t FrameCount() const { return Size() / FFormat.BlockAlign(); }
    void Sample(uint32_t Frame, int32_t& Left, int32_t& Right) const;
    void Advance(uint64_t DeviceFrames, uint32_t DeviceRate);
    void NotifyCrossed(uint32_t From, uint64_t Bytes);
    void SetGains();  // the device's lock held

    TDSDevice& FDevice;
    TDSFormat FFormat;
    std::vector<uint8_t> FData;
    std::vector<TDSNotifyPosition> FPositions;
    uint64_t FPos = 0;  // play position in frames, 32.32 fixed point
    uint32_t FPlayCursor = 0, FWriteCursor = 0;
    bool FPlaying = false;
    int32_t FGainLeft = 65536, FGainRight = 65536;  // 16.16
    int32_t FVolume = 0, FPan = 0;
};

/*
 * Implements a looping PCM ring that the device's voice mixes on the mixer thread while the
 * program writes, reads, starts, stops and positions it; shared fields change under the mixer
 * lock. FPos is a 32.32 frame position advanced by Rate / DeviceRate per device frame, in MixInto
 * when heard or in Skip otherwise. Advance then puts the play cursor where the last block began
 * and the write cursor where it ended, and signals notification offsets crossed in between. Volume
 * and pan are turned into 16.16 per-side gains by SetGains.
 */
#include "platform/core/ds_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/core/audio_device.h"
#include "platform/core/ds_device.h"
#include "platform/core/ds_events.h"

namespace {

// Hundredths of a dB to a 16.16 gain; DSBVOLUME_MIN and below are silent.
int32_t Gain(int32_t Hundredths)
{
    if (Hundredths <= DSBVOLUME_MIN)
        return 0;
    // Hundredths / 2000 is decibels / 20: -600 gives 10^-0.3, about 0.501, or 32845 in 16.16.
    return int32_t(std::lround(65536.0 * std::pow(10.0, Hundredths / 2000.0)));
}

} // namespace

TDSBuffer::TDSBuffer(TDSDevice& Device, const TDSFormat& Format, uint32_t Size)
    : FDevice(Device), FFormat(Format), FData(Size, Format.Bits == 8 ? 0x80 : 0)
{
    // Registering puts the buffer in the voice's list; the destructor removes it before the data
    // is freed.
    FDevice.Register(this);
}

TDSBuffer::~TDSBuffer()
{
    FDevice.Unregister(this);
}

int32_t TDSBuffer::Write(uint32_t Offset, const void* Data, uint32_t Length)
{
    // Since Length is at most Size, the copy wraps at most once: with Size 1000, Offset 900 and
    // Length 300, 100 bytes go at the end and 200 at the start.
    if (Offset >= Size() || Length > Size())
        return DSERR_INVALIDPARAM;
    std::lock_guard Guard(FDevice.Mixer().Lock());
    uint32_t First = std::min(Length, Size() - Offset);
    std::memcpy(FData.data() + Offset, Data, First);
    std::memcpy(FData.data(), static_cast<const uint8_t*>(Data) + First, Length - First);
    return DS_OK;
}

int32_t TDSBuffer::Read(uint32_t Offset, void* Data, uint32_t Length)
{
    if (Offset >= Size() || Length > Size())
        return DSERR_INVALIDPARAM;
    std::lock_guard Guard(FDevice.Mixer().Lock());
    uint32_t First = std::min(Length, Size() - Offset);
    std::memcpy(Data, FData.data() + Offset, First);
    std::memcpy(static_cast<uint8_t*>(Data) + First, FData.data(), Length - First);
    return DS_OK;
}

int32_t TDSBuffer::Play()
{
    FDevice.Audio().Update();
    std::lock_guard Guard(FDevice.Mixer().Lock());
    FPlaying = true;
    return DS_OK;
}

int32_t TDSBuffer::Stop()
{
    FDevice.Audio().Update();
    std::lock_guard Guard(FDevice.Mixer().Lock());
    FPlaying = false;
    // Only positions set to DSBPN_OFFSETSTOP fire on a stop.
    for (const auto& P : FPositions)
        if (P.Offset == DSBPN_OFFSETSTOP)
            P.Events->Signal(P.Index);
    return DS_OK;
}

int32_t TDSBuffer::SetCurrentPosition(uint32_t Offset)
{
    if (Offset >= Size())
        return DSERR_INVALIDPARAM;
    std::lock_guard Guard(FDevice.Mixer().Lock());
    // The offset is rounded down to a frame: with 16-bit stereo (BlockAlign 4), offset 10 becomes
    // frame 2 and both cursors become 8.
    uint32_t Frame = Offset / FFormat.BlockAlign();
    FPos = uint64_t(Frame) << 32;
    FPlayCursor = FWriteCursor = Frame * FFormat.BlockAlign();
    return DS_OK;
}

int32_t TDSBuffer::GetCurrentPosition(uint32_t& Play, uint32_t& Write)
{
    std::lock_guard Guard(FDevice.Mixer().Lock());
    Play = FPlayCursor;
    Write = FWriteCursor;
    return DS_OK;
}

uint32_t TDSBuffer::GetStatus()
{
    FDevice.Audio().Update();
    std::lock_guard Guard(FDevice.Mixer().Lock());
    // A playing buffer always loops, so both flags are reported together.
    return FPlaying ? DSBSTATUS_PLAYING | DSBSTATUS_LOOPING : 0;
}

int32_t TDSBuffer::SetVolume(int32_t Volume)
{
    if (Volume < DSBVOLUME_MIN || Volume > 0)
        return DSERR_INVALIDPARAM;
    std::lock_guard Guard(FDevice.Mixer().Lock());
    FVolume = Volume;
    SetGains();
    return DS_OK;
}

int32_t TDSBuffer::SetPan(int32_t Pan)
{
    if (Pan < DSBPAN_LEFT || Pan > DSBPAN_RIGHT)
        return DSERR_INVALIDPARAM;
    std::lock_guard Guard(FDevice.Mixer().Lock());
    FPan = Pan;
    SetGains();
    return DS_OK;
}

void TDSBuffer::SetGains()
{
    // Positive pan cuts the left side and negative pan the right. Volume -500 with pan 1000 gives
    // left -1500 and right -500; a sum at or below DSBVOLUME_MIN is silent.
    FGainLeft = Gain(FVolume - std::max(FPan, 0));
    FGainRight = Gain(FVolume + std::min(FPan, 0));
}

int32_t TDSBuffer::SetNotificationPositions(const std::vector<TDSNotifyPosition>& Positions)
{
    // The whole list is checked before anything changes, so a bad entry leaves the old positions
    // in place.
    for (const auto& P : Positions)
        if (!P.Events || P.Index < 0 || P.Index >= P.Events->Count() ||
            (P.Offset != DSBPN_OFFSETSTOP && P.Offset >= Size()))
            return DSERR_INVALIDPARAM;
    std::lock_guard Guard(FDevice.Mixer().Lock());
    FPositions = Positions;
    return DS_OK;
}

void TDSBuffer::Sample(uint32_t Frame, int32_t& Left, int32_t& Right) const
{
    const uint8_t* P = FData.data() + size_t(Frame) * FFormat.BlockAlign();
    if (FFormat.Bits == 8) {
        // Unsigned 8-bit is centred and scaled to the 16-bit range: 0x80 gives 0 and 0xFF gives
        // 32512.
        Left = (int32_t(P[0]) - 128) * 256;
        Right = FFormat.Channels == 2 ? (int32_t(P[1]) - 128) * 256 : Left;
    } else {
        // Little-endian signed 16-bit; a mono frame feeds both sides.
        Left = int16_t(uint16_t(P[0] | P[1] << 8));
        Right = FFormat.Channels == 2 ? int16_t(uint16_t(P[2] | P[3] << 8)) : Left;
    }
}

void TDSBuffer::MixInto(int32_t* Mix, uint32_t Frames, uint32_t DeviceRate, bool Mono)
{
    if (!FPlaying)
        return;
    const uint64_t Step = (uint64_t(FFormat.Rate) << 32) / DeviceRate;
    const uint64_t Length = uint64_t(FrameCount()) << 32;
    // A local copy is stepped here; FPos itself moves only in Advance, which reaches the same end
    // position with the same Step.
    uint64_t Pos = FPos;
    for (uint32_t I = 0; I < Frames; ++I) {
        int32_t L, R;
        Sample(uint32_t(Pos >> 32), L, R);
        // The 64-bit product keeps a full-scale sample times a 16.16 gain from overflowing.
        L = int32_t((int64_t(L) * FGainLeft) >> 16);
        R = int32_t((int64_t(R) * FGainRight) >> 16);
        // Set by a one-channel primary format: both sides carry their average.
        if (Mono)
            L = R = (L + R) / 2;
        Mix[I * 2] += L;
        Mix[I * 2 + 1] += R;
        Pos += Step;
        if (Pos >= Length)
            Pos -= Length;
    }
    Advance(Frames, DeviceRate);
}

void TDSBuffer::Skip(uint64_t Frames, uint32_t DeviceRate)
{
    if (FPlaying)
        Advance(Frames, DeviceRate);
}

void TDSBuffer::Advance(uint64_t DeviceFrames, uint32_t DeviceRate)
{
    const uint64_t Step = (uint64_t(FFormat.Rate) << 32) / DeviceRate;
    const unsigned __int128 Length = static_cast<unsigned __int128>(FrameCount()) << 32;
    const unsigned __int128 To = FPos + static_cast<unsigned __int128>(Step) * DeviceFrames;
    // Whole frames passed, counted before the wrap, so this can exceed the buffer length on a long
    // skip.
    const uint64_t Moved = uint64_t((To >> 32) - (FPos >> 32));
    // From is taken before FPos moves; it becomes the play cursor, the start of the span just
    // mixed.
    const uint32_t From = uint32_t(FPos >> 32) * FFormat.BlockAlign();
    FPos = uint64_t(To % Length);
    FPlayCursor = From;
    FWriteCursor = uint32_t(FPos >> 32) * FFormat.BlockAlign();
    NotifyCrossed(From, Moved * FFormat.BlockAlign());
}

void TDSBuffer::NotifyCrossed(uint32_t From, uint64_t Bytes)
{
    for (const auto& P : FPositions) {
        if (P.Offset == DSBPN_OFFSETSTOP)
            continue;
        // Forward distance from From to the offset around the ring: with Size 1000, From 900 and
        // Offset 100 it is 200, so the event fires once more than 200 bytes have passed.
        uint32_t Ahead = (P.Offset + Size() - From) % Size();
        if (Ahead < Bytes)
            P.Events->Signal(P.Index);
    }
}

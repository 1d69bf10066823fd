#include "sound/ddsd_wave.h"

#include <cstdio>
#include <exception>

#include "platform/core/ds_device.h"
#include "platform/core/ds_events.h"
#include "sound/ddsd.h"

namespace {
constexpr int32_t NotifyTimeoutMs = 100;
}

TDDSDNotifyThread::TDDSDNotifyThread(TDDSDGenWave& W) : Wave(W), Thread([this] { Execute(); }) {}

TDDSDNotifyThread::~TDDSDNotifyThread()
{
    Terminated = true;
    Thread.join();
}

// A failure never leaves the thread nor ends the program from here: the stream stops,
// the failure is reported once, and the game goes on without music.
void TDDSDNotifyThread::Execute()
{
    DDSDHaltRaises = true;
    try {
        Refill();
    } catch (const std::exception& E) {
        Stopped(E.what());
    } catch (...) {
        Stopped("unknown failure");
    }
}

void TDDSDNotifyThread::Stopped(const char* Why)
{
    Wave.Buffer->Stop();
    std::fprintf(stderr, "music stream stopped: %s\n", Why);
}

// Expect makes the fills alternate: after the second half the first, and so on. A
// notification whose write cursor is on the wrong side is dropped (that half plays
// its old content once more).
void TDDSDNotifyThread::Refill()
{
    bool ExpectSecond = true;
    while (!Terminated) {
        int32_t Event = Wave.Events->WaitAny(NotifyTimeoutMs);
        if (Event != 0 && Event != 1)
            continue;
        uint32_t Play = 0, Write = 0;
        Wave.Buffer->GetCurrentPosition(Play, Write);
        if (Event == 0 && Write <= Wave.Half && ExpectSecond) {
            Wave.CallFill(true);
            ExpectSecond = false;
        } else if (Event == 1 && Write >= Wave.Half && !ExpectSecond) {
            Wave.CallFill(false);
            ExpectSecond = true;
        }
    }
}

TDDSDGenWave::TDDSDGenWave(TDDSD& Owner, int32_t Rate, uint16_t Bits, bool Stereo, uint32_t BufferSize)
    : Size(BufferSize), DDSD(Owner)
{
    if (!DDSD.Ready())
        return;
    Format.Rate = uint32_t(Rate);
    Format.Bits = Bits;
    Format.Channels = Stereo ? 2 : 1;
    int32_t Result = DS_OK;
    Buffer = DDSD.DirectSound()->CreateSoundBuffer(Format, Size, Result);
    if (DDSDCheck(Result, "サウンドバッファの作成に失敗しました") != 0 || !Buffer)
        return;
    Half = Size / 2;
    Events = std::make_shared<TDSEvents>(3);
    if (DDSDCheck(Buffer->SetNotificationPositions({{0, Events, 0}, {Half, Events, 1}, {DSBPN_OFFSETSTOP, Events, 2}}),
                  "NotifyPositionの設定に失敗しました") != 0)
        return;
    Thread = std::make_unique<TDDSDNotifyThread>(*this);
}

TDDSDGenWave::~TDDSDGenWave() { Thread.reset(); }

void TDDSDGenWave::WriteData(uint32_t Offset, const void* Data, uint32_t Length)
{
    if (!DDSD.Ready() || !Buffer)
        return;
    DDSDCheck(Buffer->Write(Offset, Data, Length), "DirectSoundBufferのロックに失敗しました");
}

void TDDSDGenWave::CallFill(bool FillSecond)
{
    if (!OnFill)
        return;
    if (FillSecond)
        OnFill(this, Channel, Half, Size - Half);
    else
        OnFill(this, Channel, 0, Half);
}

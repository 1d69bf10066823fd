/*
 * Reports sound-device failures and runs the play channels. DDSDCheck and GetChannel send failures
 * through DDSDLog (a file log, then an optional EDDSD) and Halt. Both follow the global flags that
 * SetDebugOption copies from DebugOption. TDDSD opens the device and builds ChannelCount channels
 * in Initialize. Each channel shares a streaming wave's buffer through SetWaveData and ignores
 * calls while it has none.
 */
#include "sound/ddsd.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/core/audio_device.h"
#include "platform/core/ds_device.h"
#include "platform/core/exe_dir.h"
#include "sound/ddsd_wave.h"

bool DDSDHaltOnError = false, DDSDDebugMessage = false, DDSDExceptOnError = false;
int32_t DDSDLogCount = 0;
thread_local bool DDSDHaltRaises = false;

namespace {
std::mutex LogLock;

[[noreturn]] void Halt(const std::string& Msg)
{
    // On a thread that set DDSDHaltRaises the halt becomes an exception, so the program is not
    // ended from there.
    if (DDSDHaltRaises)
        throw EDDSD(Msg);
    std::fprintf(stderr, "%s\n", Msg.c_str());
    std::exit(EXIT_FAILURE);
}
} // namespace

void DDSDLog(const std::string& Msg)
{
    if (DDSDDebugMessage) {
        // Other threads may log too; the lock keeps the file writes and the counter in step.
        std::lock_guard Guard(LogLock);
        std::string Path = ExecutableDir() + "ddsd.debug";
        // The first message of a run truncates the file. If the file cannot be opened the count
        // stays 0, so the next message tries to truncate again.
        if (std::FILE* F = std::fopen(Path.c_str(), DDSDLogCount == 0 ? "wb" : "ab")) {
            ++DDSDLogCount;
            std::fprintf(F, "debug#%.5d ... %s\r\n", DDSDLogCount, Msg.c_str());
            std::fclose(F);
        } else
            std::fprintf(stderr, "%s: cannot be written\n", Path.c_str());
    }
    // Raised even when nothing was logged, as long as dsoExceptOnError is set.
    if (DDSDExceptOnError)
        throw EDDSD(Msg);
}

int32_t DDSDCheck(int32_t Result, const std::string& Text)
{
    if (Result == 0)
        return 0;
    char Code[32];
    // The result is shown as unsigned hex: -1 gives ffffffff.
    std::snprintf(Code, sizeof Code, "(Error Code(%" PRIx32 "))", uint32_t(Result));
    DDSDLog(Text + Code);
    if (DDSDHaltOnError)
        Halt(Text + Code);
    return Result;
}

TDDSDChannel::~TDDSDChannel() = default;

void TDDSDChannel::SetWaveData(TDDSDWaveData* NewWave)
{
    if (!DDSD.Ready())
        return;
    // Switching away from a streaming wave stops the old buffer before the new one is attached;
    // attaching the same wave again does nothing.
    if (Streaming) {
        if (NewWave == Wave)
            return;
        Stop();
        Buffer.reset();
    }
    Buffer = NewWave ? NewWave->Buffer : nullptr;
    if (NewWave)
        NewWave->Channel = this;
    Streaming = NewWave != nullptr;
    Wave = NewWave;
}

void TDDSDChannel::Play()
{
    if (!Buffer)
        return;
    Buffer->SetCurrentPosition(0);
    Buffer->Play();
}

void TDDSDChannel::Stop()
{
    if (Buffer)
        Buffer->Stop();
}

void TDDSDChannel::SetVolume(int32_t Attenuation)
{
    if (!Buffer)
        return;
    Volume = Attenuation;
    Buffer->SetVolume(Attenuation);
}

void TDDSDChannel::SetPan(int32_t Pan)
{
    if (Buffer)
        Buffer->SetPan(Pan);
}

uint32_t TDDSDChannel::IsPlaying() { return Buffer ? Buffer->GetStatus() : 0; }

// Keeps the global flags in step with the default DebugOption before Loaded runs.
TDDSD::TDDSD() { SetDebugOption(dsoHaltOnError); }

TDDSD::~TDDSD()
{
    // Channels, which share buffers made by the device, are released before the device.
    Channels.clear();
    Device.reset();
}

void TDDSD::Loaded()
{
    SetDebugOption(DebugOption);
    Initialize();
}

void TDDSD::SetDebugOption(uint8_t Value)
{
    DebugOption = Value;
    DDSDHaltOnError = (Value & dsoHaltOnError) != 0;
    DDSDDebugMessage = (Value & dsoDebugMessage) != 0;
    DDSDExceptOnError = (Value & dsoExceptOnError) != 0;
}

bool TDDSD::Initialize()
{
    Channels.clear();
    // Channels are rebuilt on each call and exist even when no device opens.
    for (int32_t I = 0; I < ChannelCount; ++I)
        Channels.push_back(std::make_unique<TDDSDChannel>(*this));
    Device = TDSDevice::Open(AudioDevice());
    IsReady = Device != nullptr;
    return IsReady;
}

TDDSDChannel* TDDSD::GetChannel(uint32_t Index)
{
    if (Index < Channels.size())
        return Channels[Index].get();
    char Msg[160];
    std::snprintf(Msg, sizeof Msg, "チャンネル番号%uは無効です、%d～%dの範囲で指定してください", unsigned(Index), 0,
                  ChannelCount - 1);
    DDSDLog(Msg);
    if (DDSDHaltOnError)
        Halt(Msg);
    return nullptr;
}

void TDDSD::SetPrimaryFormat(int32_t Rate, uint16_t Bits, bool Stereo)
{
    if (!IsReady)
        return;
    TDSFormat Format{uint32_t(Rate), Bits, uint16_t(Stereo ? 2 : 1)};
    DDSDCheck(Device->SetPrimaryFormat(Format), "プライマリ・バッファのフォーマットの設定に失敗しました");
}

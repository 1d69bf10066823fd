/*
 * Drives the sound component: music streams through channel 0, effects play on channels 1 to 6.
 * With music, the constructor binds the decoder module, then builds the player, the file data and
 * a stream wave whose fill callback runs FillStream on the refill thread, writing each freshly
 * mixed half into the wave; the destructor ends the wave before freeing what it reads. Effect
 * waves sit in the slots of a TDDSDWav reachable through SoundWav, and ChannelInUse marks channels
 * whose wave ReleaseIdle frees once they stop.
 */
#include "sound/sound_ctrl.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "base/startup.h"
#include "base/timers.h"
#include "platform/core/application.h"
#include "sound/ddsd.h"
#include "sound/ddsd_wave.h"
#include "sound/ogg_data.h"
#include "sound/ogg_player.h"
#include "sound/vorbis_file_dll.h"

TDDSDWav* SoundWav = nullptr;

namespace {
// Bound on the wait for a stopped channel to report so (handled message passes).
constexpr int32_t StopWaitPasses = 1000;
}

TDDSDWav::TDDSDWav() = default;

TDDSDWav::~TDDSDWav() { FreeAll(); }

bool TDDSDWav::FreeSlot(uint8_t Slot)
{
    if (Slot >= Slots.size() || !Slots[Slot].InUse)
        return false;
    Slots[Slot].Wave.reset();
    Slots[Slot].InUse = false;
    return true;
}

void TDDSDWav::FreeAll()
{
    for (uint8_t I = 0; I < Slots.size(); ++I)
        FreeSlot(I);
}

TDDSDCtrl::TDDSDCtrl(TDDSD* Component, bool WithMusic) : Wav(std::make_unique<TDDSDWav>())
{
    if (Component != nullptr)
        Component->SetPrimaryFormat(44100, 16, false);
    SoundWav = Wav.get();
    DDSD = Component;
    if (DDSD == nullptr)
        return;
    ResetVolumes();
    ResetPans();
    ChannelInUse = {};
    MusicOn = WithMusic;
    if (!MusicOn)
        return;
    BindVorbisFile(ExeDir + VorbisModuleName);
    Player = std::make_unique<TOggPlayer>(StreamBufferSize, 1);
    OggData = std::make_unique<TOggData>(StreamBufferSize);
    // StreamBufferSize 0x28000 is 163840 bytes, so each half of 81920 bytes lasts about 0.46 s at
    // 176400 bytes per second.
    StreamWave = std::make_unique<TDDSDWaveData>(*DDSD, 44100, 16, true, StreamBufferSize);
    StreamWave->OnFill = [this](TDDSDGenWave* Sender, TDDSDChannel* C, uint32_t Offset, uint32_t Length) {
        FillStream(Sender, C, Offset, Length);
    };
    Channel(0)->SetWaveData(StreamWave.get());
    // The stream plays from the start; until a file plays, Mix fills it with silence.
    Channel(0)->Play();
}

TDDSDCtrl::~TDDSDCtrl()
{
    StopAll();
    if (MusicOn) {
        Application().OnIdle = nullptr;
        Channel(0)->Stop();
        Delay(400, false);
        Channel(0)->SetWaveData(nullptr);
        // The refill thread ends with the wave, before the data it decodes goes.
        StreamWave.reset();
        OggData.reset();
        Player.reset();
        ReleaseVorbisFile();
    }
    Wav.reset();
    SoundWav = nullptr;
}

TDDSDChannel* TDDSDCtrl::Channel(uint8_t Index) { return DDSD->GetChannel(Index); }

void TDDSDCtrl::SetVolume(uint8_t Index, uint32_t Percent)
{
    if (!IsReady() || Index < 1 || Index > 6 || Percent > 100)
        return;
    if (TDDSDChannel* C = Channel(Index))
        C->SetVolume(int32_t(Percent) * 100 - 10000);
}

void TDDSDCtrl::ResetVolumes()
{
    if (!IsReady())
        return;
    for (uint8_t I = 0; I < SoundChannels; ++I) {
        // This skips channel 0 (SetVolume accepts only 1 to 6); the next line sets every channel,
        // channel 0 included, to full volume.
        SetVolume(I, 100);
        if (TDDSDChannel* C = Channel(I))
            C->SetVolume(0);
    }
    ReleaseIdle();
}

void TDDSDCtrl::SetPan(uint8_t Index, int32_t Pan)
{
    if (!IsReady() || Index >= SoundChannels)
        return;
    if (TDDSDChannel* C = Channel(Index))
        C->SetPan(std::clamp(Pan, -10000, 10000));
}

void TDDSDCtrl::ResetPans()
{
    if (!IsReady())
        return;
    for (uint8_t I = 0; I < SoundChannels; ++I)
        SetPan(I, 0);
    ReleaseIdle();
}

bool TDDSDCtrl::FreeChannelWave(uint8_t Index)
{
    if (IsReady() && Index < SoundChannels) {
        SoundWav->FreeSlot(Index);
        ChannelInUse[Index] = 0;
    }
    // The result tells only whether a component is there, not whether a wave was freed.
    return IsReady();
}

void TDDSDCtrl::ReleaseIdle()
{
    if (!IsReady())
        return;
    for (uint8_t I = 0; I < SoundChannels; ++I)
        if (ChannelInUse[I] != 0 && Channel(I)->IsPlaying() == 0)
            FreeChannelWave(I);
}

void TDDSDCtrl::FadeOut(uint8_t Index, int32_t Ms)
{
    if (!IsReady() || Index >= SoundChannels)
        return;
    TDDSDChannel* C = Channel(Index);
    // Ten steps of Ms/10 each: 500 ms gives 50 ms steps, 0 gives 1 ms steps.
    const int32_t Step = Ms == 0 ? 1 : Ms / 10;
    if (C->IsPlaying() != 0) {
        const int32_t Old = C->Volume;
        for (int32_t I = 0; I < 10; ++I) {
            // Levels -10, -20, -40 up to -5120; a channel already quieter is not raised.
            const int32_t Level = -10 * (1 << I);
            if (C->Volume > Level)
                C->SetVolume(Level);
            Delay(Step, true);
        }
        C->SetVolume(-10000);
        C->Stop();
        // Bounded, so a channel that never reports stopped cannot hold the program here.
        for (int32_t Pass = 0; Pass < StopWaitPasses && C->IsPlaying() != 0; ++Pass)
            Application().ProcessMessages();
        // The attenuation set before the fade comes back, so the next effect on this channel plays
        // at it.
        C->SetVolume(Old);
    }
    FreeChannelWave(Index);
    ReleaseIdle();
}

void TDDSDCtrl::StopAll()
{
    StopMusic();
    for (uint8_t I = 0; I < SoundChannels; ++I)
        FadeOut(I, 0);
}

bool TDDSDCtrl::PlayMusicFile(const std::string& FileName, bool Loop, int32_t Volume)
{
    if (!IsReady() || !MusicOn)
        return false;
    // States 2 and 3 mean playing; the same file in the same loop mode goes on untouched, anything
    // else is stopped first.
    if (Player->GetState(0) > 1) {
        if (FileName == MusicFile && Loop == MusicLoop)
            return false;
        StopMusic();
    }
    MusicLoop = Loop;
    // A music file left out is no fault; one that is there and cannot be read is told.
    std::string Error;
    // When loading fails, an earlier file stays loaded and that one plays.
    if (!OggData->LoadFromFile(FileName, &Error) && access(FileName.c_str(), F_OK) == 0)
        std::fprintf(stderr, "%s; the music is left out\n", Error.c_str());
    // Attached before the volume is set, so that the first music also gets its volume.
    Player->SetData(0, OggData.get());
    // Volume is a percent: 80 becomes 0.8.
    Player->SetVolume(0, float(Volume) / 100.0f);
    Player->Play(0, Loop);
    MusicFile = FileName;
    ReleaseIdle();
    return false;
}

bool TDDSDCtrl::StopMusic()
{
    if (!IsReady())
        return false;
    bool Result = false;
    if (MusicOn) {
        Player->Stop(0);
        // MusicFile is cleared only while channel 0 still plays, so a later call with the same
        // name loads the file again.
        if (Channel(0)->IsPlaying() != 0) {
            MusicFile.clear();
            Result = true;
        }
    }
    ReleaseIdle();
    return Result;
}

void TDDSDCtrl::FillStream(TDDSDGenWave* Sender, TDDSDChannel*, uint32_t Offset, uint32_t Length)
{
    // exchange returns the earlier value, so a callback arriving while another runs writes
    // nothing.
    if (Busy.exchange(true))
        return;
    Player->Produce();
    // Never more than one half of the player's output, the size GetBuffer points at.
    Sender->WriteData(Offset, Player->GetBuffer(), std::min(Length, StreamBufferSize / 2));
    Busy = false;
}

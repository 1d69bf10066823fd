#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class TDDSD;
class TDDSDChannel;
class TDDSDGenWave;
class TDDSDWaveData;
class TOggData;
class TOggPlayer;

constexpr uint32_t StreamBufferSize = 0x28000;
constexpr uint8_t SoundChannels = 7;  // 0: music, 1..6: effects

// The effect wave slots 0..6; each slot owns the wave it holds.
class TDDSDWav {
public:
    struct TSlot {
        bool InUse = false;
        std::unique_ptr<TDDSDGenWave> Wave;
    };
    TDDSDWav();
    ~TDDSDWav();
    // False for a slot past 6 or one not in use; else frees its wave.
    bool FreeSlot(uint8_t Slot);
    void FreeAll();
    std::array<TSlot, SoundChannels> Slots;
};

// The effect slots of the controller; null without one.
extern TDDSDWav* SoundWav;

// The sound controller: music streamed into channel 0 of the component, effect
// channels 1..6 with volume, pan and fade-out. Without a component every operation
// does nothing.
class TDDSDCtrl {
public:
    // With MusicOn binds the decoder module (raises EVorbisFile when it cannot) and
    // starts channel 0 playing the stream.
    TDDSDCtrl(TDDSD* DDSD, bool MusicOn);
    ~TDDSDCtrl();
    TDDSDCtrl(const TDDSDCtrl&) = delete;
    TDDSDCtrl& operator=(const TDDSDCtrl&) = delete;

    bool IsReady() const { return DDSD != nullptr; }
    // Percent 0..100 on channels 1..6: attenuation Percent * 100 - 10000.
    void SetVolume(uint8_t Channel, uint32_t Percent);
    void ResetVolumes();
    void SetPan(uint8_t Channel, int32_t Pan);
    void ResetPans();
    bool FreeChannelWave(uint8_t Channel);
    void ReleaseIdle();
    // Steps the channel down to -5120 over Ms (ten steps), then stops it and sets its
    // attenuation back. Window messages are handled while it waits.
    void FadeOut(uint8_t Channel, int32_t Ms);
    void StopAll();
    // Raises EOggData when the decoder refuses the file. Always false.
    bool PlayMusicFile(const std::string& FileName, bool Loop, int32_t Volume);
    bool StopMusic();
    // The fill callback of the stream (refill thread).
    void FillStream(TDDSDGenWave* Sender, TDDSDChannel* Channel, uint32_t Offset, uint32_t Length);

    TDDSD* DDSD = nullptr;
    std::unique_ptr<TOggPlayer> Player;
    std::unique_ptr<TOggData> OggData;
    std::unique_ptr<TDDSDWaveData> StreamWave;
    bool MusicOn = false;
    bool MusicLoop = false;
    std::string MusicFile;
    std::atomic<bool> Busy{false};
    std::array<int32_t, SoundChannels> ChannelInUse{};

private:
    TDDSDChannel* Channel(uint8_t Index);
    std::unique_ptr<TDDSDWav> Wav;
};

#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/audio_mixer.h"
#include "platform/core/audio_wave_player.h"

// The program's one audio device: a software mixer whose voices the backend plays.
class TAudioDevice {
public:
    explicit TAudioDevice(uint32_t Rate);
    virtual ~TAudioDevice();

    // Wave output devices the system offers; 0 when nothing can sound.
    virtual int32_t OutputCount() const = 0;
    // Brings the mixer up to the present. A device that plays on a thread of its own
    // needs nothing; one without lets the frames that its clock says have passed go by.
    virtual void Update() {}

    TAudioMixer& Mixer() { return FMixer; }
    TWavePlayer& WavePlayer() { return *FWavePlayer; }

private:
    TAudioMixer FMixer;
    std::unique_ptr<TWavePlayer> FWavePlayer;
};

constexpr uint32_t AudioDeviceRate = 44100;

// The installed device; until one is installed, a device without output.
TAudioDevice& AudioDevice();
// Installs the backend's device (null: back to none). The previous device is closed first.
void SetAudioDevice(std::unique_ptr<TAudioDevice> Device);

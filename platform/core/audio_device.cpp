/*
 * Holds the installed audio device in a function-local static, defaulting to a silent device with
 * no outputs that still owns a mixer and wave player at AudioDeviceRate.
 */
#include "platform/core/audio_device.h"

namespace {

class TSilentAudioDevice : public TAudioDevice {
public:
    TSilentAudioDevice() : TAudioDevice(AudioDeviceRate) {}
    int32_t OutputCount() const override { return 0; }
};

std::unique_ptr<TAudioDevice>& Installed()
{
    static std::unique_ptr<TAudioDevice> Device = std::make_unique<TSilentAudioDevice>();
    return Device;
}

} // namespace

TAudioDevice::TAudioDevice(uint32_t Rate) : FMixer(Rate), FWavePlayer(std::make_unique<TWavePlayer>(*this)) {}

TAudioDevice::~TAudioDevice() = default;

TAudioDevice& AudioDevice() { return *Installed(); }

void SetAudioDevice(std::unique_ptr<TAudioDevice> Device)
{
    // The old device is released before the new one is stored, so two never exist at once.
    Installed().reset();
    Installed() = Device ? std::move(Device) : std::make_unique<TSilentAudioDevice>();
}

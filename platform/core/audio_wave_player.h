#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

class TAudioDevice;

// The simple wave player: one sound at a time, mixed into the audio device's stream.
// A play returns at once; the sound goes on until it ends, is stopped or is replaced.
class TWavePlayer {
public:
    explicit TWavePlayer(TAudioDevice& Device);
    ~TWavePlayer();
    TWavePlayer(const TWavePlayer&) = delete;
    TWavePlayer& operator=(const TWavePlayer&) = delete;

    // Plays an in-memory RIFF WAVE image, replacing the sound that plays. The samples
    // are copied, so the caller may release the image at once. With NoStop the play is
    // refused while a sound plays; with Loop the sound repeats until stopped or replaced.
    // A null Image stops the sound and succeeds. An image that cannot be played, or a
    // device without output, stops the sound and fails.
    bool Play(const uint8_t* Image, size_t Size, bool Loop, bool NoStop);
    void Stop();
    bool Playing();

private:
    class TVoice;
    TAudioDevice& FDevice;
    std::shared_ptr<TVoice> FVoice;
};

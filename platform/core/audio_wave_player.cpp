/*
 * Plays one in-memory WAVE clip at a time through a single voice that stays attached to the
 * device's mixer for the player's whole life. Play parses and converts the image outside the mixer
 * lock, then swaps clip, position and loop flag under the lock, so the mixer thread never sees a
 * half-set voice. The voice steps a 32.32 source position by Clip->Rate / DeviceRate per device
 * frame and drops its clip once it runs past the end without looping; Playing reports exactly
 * that. Stop is a play of a null image.
 */
#include "platform/core/audio_wave_player.h"

#include <string>

#include "platform/core/audio_device.h"
#include "platform/core/audio_wave.h"

// Plays one clip with linear interpolation; the position is in source frames, 32.32 fixed point.
class TWavePlayer::TVoice : public TAudioVoice {
public:
    std::shared_ptr<const TPcmClip> Clip;
    uint64_t Pos = 0;
    bool Loop = false;

    void MixInto(int32_t* Mix, uint32_t Frames, uint32_t DeviceRate) override
    {
        if (!Clip)
            return;
        // Source frames per device frame in 32.32: a 22050 Hz clip on a 44100 Hz device gives
        // 0x80000000, half a source frame per output frame.
        const uint64_t Step = (uint64_t(Clip->Rate) << 32) / DeviceRate;
        const uint64_t Count = Clip->FrameCount();
        const int16_t* F = Clip->Frames.data();
        for (uint32_t I = 0; I < Frames; ++I) {
            if ((Pos >> 32) >= Count) {
                if (!Loop)
                    break;
                // The modulo keeps the fractional part, so a loop carries on with no phase jump;
                // Count is above zero because Play never installs an empty clip.
                Pos %= Count << 32;
            }
            uint64_t Index = Pos >> 32;
            // The last frame interpolates toward frame 0 when looping, and otherwise toward itself
            // so that it holds its value.
            uint64_t Next = Index + 1 < Count ? Index + 1 : (Loop ? 0 : Index);
            // Only 15 fraction bits are kept so that (B - A) * Frac stays within int32: |B - A| is
            // at most 65535 and Frac at most 32767. Halfway between two frames gives Frac 16384
            // and the midpoint.
            int32_t Frac = int32_t(uint32_t(Pos) >> 17);  // 15 bits
            for (int C = 0; C < 2; ++C) {
                int32_t A = F[Index * 2 + C], B = F[Next * 2 + C];
                // The clip and Mix are interleaved stereo, and the sample is added to whatever
                // other voices already put there.
                Mix[I * 2 + C] += A + (((B - A) * Frac) >> 15);
            }
            Pos += Step;
        }
        // Running past the end without looping drops the clip, which is what Playing reports.
        EndWhenDone();
    }

    void Skip(uint64_t Frames, uint32_t DeviceRate) override
    {
        if (!Clip)
            return;
        const unsigned __int128 Length = static_cast<unsigned __int128>(Clip->FrameCount()) << 32;
        // 128-bit arithmetic keeps Step * Frames from overflowing on a long skip.
        unsigned __int128 To = Pos + static_cast<unsigned __int128>((uint64_t(Clip->Rate) << 32) / DeviceRate) * Frames;
        if (Loop && Length > 0 && To >= Length)
            To %= Length;
        // Without looping, the position is clamped to the end so EndWhenDone sees the clip as
        // finished.
        Pos = To >= Length ? uint64_t(Length) : uint64_t(To);
        EndWhenDone();
    }

private:
    void EndWhenDone()
    {
        // A looping clip with no frames is also dropped, which keeps MixInto from taking a modulo
        // by zero.
        if ((Pos >> 32) >= Clip->FrameCount() && (!Loop || Clip->FrameCount() == 0))
            Clip.reset();
    }
};

TWavePlayer::TWavePlayer(TAudioDevice& Device) : FDevice(Device), FVoice(std::make_shared<TVoice>())
{
    FDevice.Mixer().Attach(FVoice);
}

// The voice is detached before FVoice is released, so the mixer no longer holds it once the player
// is gone.
TWavePlayer::~TWavePlayer() { FDevice.Mixer().Detach(FVoice.get()); }

bool TWavePlayer::Play(const uint8_t* Image, size_t Size, bool Loop, bool NoStop)
{
    // A refused play returns false and leaves the current sound untouched.
    if (NoStop && Playing())
        return false;
    std::shared_ptr<const TPcmClip> Clip;
    TWaveImage Wave;
    std::string Error;
    // A parse failure or a device without output leaves Clip null, so the sound that was playing
    // is stopped below.
    if (Image != nullptr && FDevice.OutputCount() > 0 && ParseWaveImage(Image, Size, Wave, Error))
        Clip = MakePcmClip(Wave);
    FDevice.Update();
    std::lock_guard Guard(FDevice.Mixer().Lock());
    // A clip without frames is installed as no clip.
    FVoice->Clip = Clip && Clip->FrameCount() > 0 ? Clip : nullptr;
    FVoice->Pos = 0;
    FVoice->Loop = Loop;
    // Success means either a deliberate stop (null image) or a clip that was built.
    return Image == nullptr || Clip != nullptr;
}

void TWavePlayer::Stop() { Play(nullptr, 0, false, false); }

bool TWavePlayer::Playing()
{
    FDevice.Update();
    std::lock_guard Guard(FDevice.Mixer().Lock());
    return FVoice->Clip != nullptr;
}

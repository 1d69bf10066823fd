/*
 * Builds a game music file. MakeTrackFile renders a tune, masters it with the limiter towards the
 * target loudness and encodes it, then decodes the result to measure it. It moves the limiter's
 * ceiling and loudness target until the decoded peak and loudness both meet MusicPeak and
 * MusicLoudness. DecodeOgg reads the Ogg bytes from memory through libvorbisfile callbacks that
 * move a shared TMemory cursor.
 */
#include "tools/music/track.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "tools/mastering/limiter.h"
#include "tools/mastering/loudness.h"
#include "tools/music/ogg_writer.h"

namespace {

struct TMemory {
    const std::vector<uint8_t>* Data;
    size_t At = 0;
};

size_t ReadMemory(void* To, size_t Size, size_t Count, void* Source)
{
    auto* M = static_cast<TMemory*>(Source);
    // Never copies past the end of the data. It returns the count of whole items read, which is 0
    // at the end.
    const size_t N = std::min(Size * Count, M->Data->size() - M->At);
    std::memcpy(To, M->Data->data() + M->At, N);
    M->At += N;
    return Size ? N / Size : 0;
}

int SeekMemory(void* Source, ogg_int64_t Offset, int Whence)
{
    auto* M = static_cast<TMemory*>(Source);
    // Whence follows fseek. A target before the start or past the end returns -1 and leaves At
    // unchanged.
    const int64_t Base = Whence == SEEK_SET ? 0 : Whence == SEEK_CUR ? int64_t(M->At) : int64_t(M->Data->size());
    if (Base + Offset < 0 || Base + Offset > int64_t(M->Data->size()))
        return -1;
    M->At = size_t(Base + Offset);
    return 0;
}

long TellMemory(void* Source) { return long(static_cast<TMemory*>(Source)->At); }

} // namespace

std::vector<float> DecodeOgg(const std::vector<uint8_t>& Ogg)
{
    TMemory Memory{&Ogg};
    OggVorbis_File File;
    // No close callback is given, since the bytes stay in the caller's vector.
    if (ov_open_callbacks(&Memory, &File, nullptr, 0, {ReadMemory, SeekMemory, nullptr, TellMemory}) != 0)
        return {};
    std::vector<float> Samples;
    for (;;) {
        float** Pcm = nullptr;
        int Section = 0;
        const long N = ov_read_float(&File, &Pcm, 4096, &Section);
        if (N <= 0)
            break;
        // Only channel 0 is kept.
        Samples.insert(Samples.end(), Pcm[0], Pcm[0] + N);
    }
    ov_clear(&File);
    return Samples;
}

TTrackFile MakeTrackFile(const TTune& Tune)
{
    TTrackFile Track;
    Track.JumpTo = float(Tune.IntroBars * BarSeconds(Tune));
    Track.At = float(Tune.Chords.size() * BarSeconds(Tune));
    const std::vector<float> Mix = RenderTune(Tune);
    double Ceiling = MusicPeak, Target = MusicLoudness;
    for (int Round = 0; Round < 12; ++Round) {
        std::vector<float> Mastered;
        const double Gain = GainForLoudness(Mix, TuneRate, Target, Ceiling, Mastered);
        std::vector<uint8_t> Ogg = EncodeMonoOgg(Mastered, 0.0f);
        const std::vector<float> Decoded = DecodeOgg(Ogg);
        const double Peak = SamplePeak(Decoded), Loudness = IntegratedLoudness(Decoded, TuneRate);
        // Both checks use the decoded samples, since encoding changes the peaks and the loudness.
        if (Peak <= MusicPeak && std::fabs(Loudness - MusicLoudness) <= 0.1) {
            Track.File = WithLoopPoint(Ogg, Track.JumpTo, Track.At);
            Track.Loudness = Loudness;
            Track.PeakDb = 20 * std::log10(Peak);
            Track.LimitedDb = 20 * std::log10(SamplePeak(Mix) * Gain / Ceiling);
            return Track;
        }
        if (Peak > MusicPeak)
            Ceiling *= MusicPeak / Peak * 0.99;
        // The target moves by the miss: a result decoded at -16.3 LUFS makes the next round aim
        // 0.3 LU higher.
        Target += MusicLoudness - Loudness;
    }
    throw std::runtime_error("the encoded tune keeps passing its peak");
}

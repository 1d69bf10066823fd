/*
 * Decodes an in-memory Ogg Vorbis file into 16-bit stereo PCM through VorbisFileDLL, with optional
 * loop points from a fixed header. LoadFromFile reads the file, and LoadFromStream strips the
 * header and opens the decoder. Play, Stop and Seek change the play state. Each Produce call fills
 * the other half of Block through Decode. Decode takes jumps, reads through Fill and ReadPcm, and
 * scales the samples by the volume levels. DecoderLock guards the decoder state these calls share.
 */
#include "sound/ogg_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/safe_file.h"
#include "sound/ogg_stream.h"
#include "sound/vorbis_file_dll.h"

namespace {

constexpr float RewindPoint = 0.001f;
constexpr int32_t LevelUnit = 5644800;
// 256 MiB (268435456 bytes) is the most ReadWholeFile may read.
constexpr int64_t MaxMusicFile = int64_t(256) << 20;

float ReadFloat(const uint8_t* P)
{
    float F;
    std::memcpy(&F, P, 4);
    return F;
}

// Little-endian whatever the host; ReadFloat instead copies in host byte order.
int32_t ReadInt(const uint8_t* P) { return int32_t(uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24); }

} // namespace

// Rounded down to a multiple of 8 so each half holds whole 4-byte stereo frames: 4100 becomes
// 4096, with halves of 2048.
TOggData::TOggData(uint32_t BlockSize) : Block(BlockSize & ~7u, 0)
{
    Clear();
    SetVolume(0, 1.0f);
}

TOggData::~TOggData() { Clear(); }

void TOggData::Clear()
{
    std::lock_guard Guard(DecoderLock);
    Loaded = false;
    Playing = false;
    Loop = false;
    Channels = 0;
    Rate = 0;
    TotalTime = 0;
    if (StreamOpen)
        VorbisFileDLL->wu_ov_clear(&VorbisFile);
    StreamOpen = false;
    std::memset(&VorbisFile, 0, sizeof VorbisFile);
}

bool TOggData::LoadFromFile(const std::string& FileName, std::string* Error)
{
    auto Stream = std::make_unique<TOggMemoryStream>();
    std::string Why;
    if (!ReadWholeFile(FileName, MaxMusicFile, Stream->Data, Why)) {
        if (Error)
            *Error = Why;
        return false;
    }
    return LoadFromStream(std::move(Stream));
}

bool TOggData::LoadFromStream(std::unique_ptr<TOggMemoryStream> Stream)
{
    if (!Stream)
        return false;
    std::lock_guard Guard(DecoderLock);
    Clear();
    // A new file starts with none of the loop state of the file before it: no jumps
    // taken, and no loop points unless its own header has them.
    JumpCount = {};
    if (!ReadHeader(Stream.get()))
        Jumps = {};
    // The decoder seeks from the start of what it is given: it sees the Ogg data only,
    // never header bytes that could pass for a page.
    Stream->Data.erase(Stream->Data.begin(), Stream->Data.begin() + ptrdiff_t(Stream->Position));
    Stream->Position = 0;
    if (VorbisFileDLL == nullptr ||
        VorbisFileDLL->wu_ov_open_callbacks(Stream.get(), &VorbisFile, nullptr, 0, VorbisFileDLL->Callbacks) < 0) {
        std::memset(&VorbisFile, 0, sizeof VorbisFile);
        throw EOggData("ファイルの読み込みに失敗");
    }
    // Released only after a successful open; if opening throws, the unique_ptr still frees the
    // stream.
    Stream.release();  // the decoder's close callback frees it
    StreamOpen = true;
    // A stream without a single sample (cut short before its first audio page) is refused too.
    if (VorbisFileDLL->wu_ov_pcm_total(&VorbisFile, -1) <= 0) {
        Clear();
        throw EOggData("ファイルの読み込みに失敗");
    }
    if (const vorbis_info* Info = VorbisFileDLL->wu_ov_info(&VorbisFile, -1)) {
        Channels = Info->channels;
        Rate = int32_t(Info->rate);
    }
    TotalTime = float(std::max(0.0, VorbisFileDLL->wu_ov_time_total(&VorbisFile, -1)));
    Loaded = true;
    return true;
}

bool TOggData::ReadHeader(TOggMemoryStream* Stream)
{
    if (Stream == nullptr || Stream->Position > Stream->Data.size() ||
        Stream->Data.size() - Stream->Position < OggHeaderSize)
        return false;
    std::lock_guard Guard(DecoderLock);
    const uint8_t* H = Stream->Data.data() + Stream->Position;
    // Without the eight-byte tag, Position is left alone and all the data is treated as Ogg.
    if (std::memcmp(H, "ALPHAOGG", 8) != 0)
        return false;
    for (int32_t I = 0; I < OggJumpCount; ++I) {
        // Each entry is 12 bytes after the tag: the target time, the trigger time, then a
        // little-endian count.
        const uint8_t* E = H + 8 + I * 12;
        TOggJump& J = Jumps[size_t(I)];
        J.JumpTo = ReadFloat(E);
        J.At = ReadFloat(E + 4);
        J.Count = ReadInt(E + 8);
        // A point that is not a number of seconds is never taken.
        if (!std::isfinite(J.JumpTo) || !std::isfinite(J.At) || J.JumpTo < 0)
            J.Count = 0;
    }
    Stream->Position += OggHeaderSize;
    return true;
}

void TOggData::Play(bool DoLoop)
{
    Loop = DoLoop;
    Playing = true;
}

void TOggData::Stop()
{
    Playing = false;
    Loop = false;
    std::lock_guard Guard(DecoderLock);
    Seek(0);
    JumpCount = {};
    std::fill(Block.begin(), Block.end(), 0);
}

uint8_t TOggData::GetState() const
{
    if (Playing)
        return Loop ? 3 : 2;
    return Loaded ? 1 : 0;
}

void TOggData::SetVolume(float, float Volume)
{
    // NaN also becomes 0; the first argument is ignored.
    if (!(Volume >= 0.0f))
        Volume = 0.0f;
    Volume = std::min(Volume, 1.0f);
    Level = int32_t(double(Volume) * OggFullLevel);
}

float TOggData::Tell()
{
    std::lock_guard Guard(DecoderLock);
    return StreamOpen ? float(VorbisFileDLL->wu_ov_time_tell(&VorbisFile)) : 0.0f;
}

void TOggData::Seek(float Seconds)
{
    std::lock_guard Guard(DecoderLock);
    if (!Loaded)
        return;
    // NaN and anything under RewindPoint become RewindPoint, so Seek(0) lands 1 ms in. A seek
    // within 1 ms of the current position is skipped.
    if (!(Seconds >= RewindPoint))
        Seconds = RewindPoint;
    Seconds = std::min(Seconds, TotalTime);
    if (std::fabs(Seconds - Tell()) >= 0.001f && VorbisFileDLL->wu_ov_seekable(&VorbisFile) != 0)
        VorbisFileDLL->wu_ov_time_seek(&VorbisFile, Seconds);
}

int32_t TOggData::Produce()
{
    std::unique_lock Guard(DecoderLock, std::try_to_lock);
    uint32_t Half = uint32_t(Block.size() / 2);
    // BlockOffset alternates, so successive calls decode into the second half, then the first, and
    // so on.
    BlockOffset = BlockOffset == 0 ? Half : 0;
    // While another call holds the lock, nothing is decoded and the half keeps what it had.
    return Guard ? Decode(Block.data() + BlockOffset, Half) : 0;
}

int32_t TOggData::Decode(uint8_t* Dest, uint32_t Bytes)
{
    // A level under 1 % of OggFullLevel stops playback outright.
    if (float(double(Level.load()) / OggFullLevel) < 0.01f) {
        Playing = false;
        Loop = false;
    }
    if (!Loaded || !Playing)
        return 0;
    const float T = float(VorbisFileDLL->wu_ov_time_tell(&VorbisFile));
    const float HalfEnd = T + float(Bytes) / OggBytesPerSecond;
    bool Jumped = false;
    int32_t Result = 0;
    for (int32_t I = 0; I < OggJumpCount; ++I) {
        const TOggJump& J = Jumps[size_t(I)];
        int32_t& Taken = JumpCount[size_t(I)];
        // A jump fires only when all of these hold: its trigger time lies between now and the end
        // of this half; it has turns left, or Count is -1 for unlimited; and no other jump fired
        // in this call.
        if (!Jumped && J.At >= T && HalfEnd >= J.At && (Taken < J.Count || J.Count == -1)) {
            if (J.Count != -1)
                ++Taken;
            // K is the number of bytes up to the trigger, cut to whole 4-byte frames and capped at
            // Bytes.
            uint32_t K = std::min(Bytes, uint32_t(std::lround((J.At - T) * float(OggBytesPerSecond))) & ~3u);
            int32_t Before = Fill(Dest, K);
            if (Before < 0)
                Result = Before;
            else {
                VorbisFileDLL->wu_ov_time_seek(&VorbisFile, J.JumpTo);
                int32_t After = Fill(Dest + K, Bytes - K);
                Result = After < 0 ? After : Before + After;
            }
            Jumped = true;
        }
        // Once playback passes a trigger without jumping, its counter resets, so the jump fires
        // Count times again on the next pass of that point.
        if (J.At < T)
            Taken = 0;
    }
    if (!Jumped)
        Result = Fill(Dest, Bytes);

    const int32_t F = MasterLevel * TrackLevel / 256;
    // With MasterLevel and TrackLevel both 256, F is 256 and each sample is scaled by (Level /
    // LevelUnit) / 256.
    const int32_t G = (Level.load() / LevelUnit) * F / 256;
    auto* Samples = reinterpret_cast<int16_t*>(Dest);
    for (uint32_t I = 0; I < Bytes / 2; ++I)
        Samples[I] = int16_t(Samples[I] * G / 256);
    return Result;
}

int32_t TOggData::Fill(uint8_t* Dest, uint32_t Bytes)
{
    uint32_t Done = 0;
    bool Rewound = false;  // a loop that meets the end again at once has nothing to play
    while (Done < Bytes) {
        long Read = ReadPcm(Dest + Done, Bytes - Done);
        if (Read < 0)
            return int32_t(Read);
        if (Read == 0) {
            // At the end of the stream the decoder rewinds to RewindPoint. A loop retries once,
            // but a second empty read in a row ends playback, so an empty loop cannot spin.
            VorbisFileDLL->wu_ov_time_seek(&VorbisFile, RewindPoint);
            if (Loop && !Rewound) {
                Rewound = true;
                continue;
            }
            Playing = false;
            Loop = false;
            // The rest of the buffer is silenced and only the bytes actually decoded are reported.
            std::memset(Dest + Done, 0, Bytes - Done);
            return int32_t(Done);
        }
        Rewound = false;
        Done += uint32_t(Read);
    }
    return int32_t(Done);
}

long TOggData::ReadPcm(uint8_t* Dest, uint32_t Bytes)
{
    int Stream = 0;
    // Only 44100 Hz mono or stereo is accepted; anything else is a read error.
    if (Rate != 44100 || Channels < 1 || Channels > 2)
        return -1;
    if (Channels == 2)
        return VorbisFileDLL->wu_ov_read(&VorbisFile, reinterpret_cast<char*>(Dest), int(Bytes), 0, 2, 1, &Stream);
    // Mono reads at most Bytes/2 bytes and writes each 2-byte sample twice: 2048 bytes read become
    // 4096 stereo bytes.
    int Want = int(std::min<uint32_t>(Bytes / 2, uint32_t(MonoBuffer.size())));
    long Read = VorbisFileDLL->wu_ov_read(&VorbisFile, reinterpret_cast<char*>(MonoBuffer.data()), Want, 0, 2, 1, &Stream);
    if (Read <= 0)
        return Read;
    for (long I = 0; I < Read / 2; ++I) {
        std::memcpy(Dest + I * 4, MonoBuffer.data() + I * 2, 2);
        std::memcpy(Dest + I * 4 + 2, MonoBuffer.data() + I * 2, 2);
    }
    return Read / 2 * 4;
}

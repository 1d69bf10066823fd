#pragma once
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

struct TOggMemoryStream;

// Raised when the decoder refuses a music file.
class EOggData : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A loop point of the "ALPHAOGG" header: at At seconds playback goes on at JumpTo,
// Count times (-1: every time, 0: never).
struct TOggJump {
    float JumpTo = 0;
    float At = 0;
    int32_t Count = 0;
};

constexpr size_t OggHeaderSize = 200;
constexpr int32_t OggJumpCount = 16;
constexpr int32_t OggFullLevel = 1445068800;  // 5644800 * 256
constexpr uint32_t OggBytesPerSecond = 176400;

// One music file in memory with its decoder state, decoded half by half into a block of
// 44100 Hz 16-bit stereo PCM. Loading, stopping and volume run on the main thread,
// Produce on the refill thread. Every access to the decoder state holds DecoderLock:
// the main thread waits for a decode under way, the refill thread never waits (a half
// that finds the lock taken decodes nothing).
class TOggData {
public:
    explicit TOggData(uint32_t BlockSize);
    ~TOggData();
    TOggData(const TOggData&) = delete;
    TOggData& operator=(const TOggData&) = delete;

    void Clear();
    // False when the file cannot be read (an earlier file stays loaded), with Error
    // naming the file and the reason. Only a plain file is read: a FIFO or a device
    // is refused before anything waits on it.
    bool LoadFromFile(const std::string& FileName, std::string* Error = nullptr);
    // Opens a whole file image; raises EOggData when the decoder refuses it (then empty).
    bool LoadFromStream(std::unique_ptr<TOggMemoryStream> Stream);
    // Reads the loop-point header when the stream starts with it.
    bool ReadHeader(TOggMemoryStream* Stream);

    void Play(bool Loop);
    void Stop();
    // 3 playing in a loop, 2 playing once, 1 loaded, 0 empty.
    uint8_t GetState() const;
    void SetVolume(float FadeSeconds, float Volume);
    // The decoder's position in seconds (0 without a file).
    float Tell();
    void Seek(float Seconds);

    // Refill thread: decodes the next half; the bytes decoded, or a negative result.
    int32_t Produce();
    const uint8_t* GetBlock() const { return Block.data() + BlockOffset; }
    uint32_t HalfSize() const { return uint32_t(Block.size() / 2); }

    std::array<TOggJump, OggJumpCount> Jumps{};
    int32_t Channels = 0;
    int32_t Rate = 0;
    float TotalTime = 0;
    int32_t MasterLevel = 255;
    int32_t TrackLevel = 255;

private:
    int32_t Decode(uint8_t* Dest, uint32_t Bytes);
    int32_t Fill(uint8_t* Dest, uint32_t Bytes);
    long ReadPcm(uint8_t* Dest, uint32_t Bytes);

    std::recursive_mutex DecoderLock;

    std::atomic<bool> Loaded{false};
    std::atomic<bool> Playing{false};
    std::atomic<bool> Loop{false};
    std::atomic<int32_t> Level{OggFullLevel};
    bool StreamOpen = false;
    OggVorbis_File VorbisFile{};
    std::vector<uint8_t> Block;
    uint32_t BlockOffset = 0;
    std::array<int32_t, OggJumpCount> JumpCount{};
    std::array<uint8_t, 4096> MonoBuffer{};
};

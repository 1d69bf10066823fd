#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TDSDevice;
class TDSBuffer;
class TDDSDWaveData;

// How failures of the sound device are reported (bits of TDDSD::DebugOption).
enum TDDSDDebugOption : uint8_t { dsoHaltOnError = 1, dsoDebugMessage = 2, dsoExceptOnError = 4 };

// Raised by DDSDLog when dsoExceptOnError is set; the message is the logged text.
class EDDSD : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Copies of the option bits, shared by every component, and the messages logged this run.
extern bool DDSDHaltOnError, DDSDDebugMessage, DDSDExceptOnError;
extern int32_t DDSDLogCount;

// With dsoDebugMessage: appends "debug#00001 ... Msg" to "ddsd.debug" in the program's
// folder (truncated by the first message of a run). Then, with dsoExceptOnError, raises EDDSD.
void DDSDLog(const std::string& Msg);
// 0 passes. Any other result is a failure: logged with "(Error Code(%x))", and with
// dsoHaltOnError the program ends with a failure status; else the result is returned.
int32_t DDSDCheck(int32_t Result, const std::string& Text);
// Set on a thread that must never end the program (the refill thread): there a halt
// raises EDDSD instead, for the thread to stop what it does.
extern thread_local bool DDSDHaltRaises;

class TDDSD;

// One play channel: the buffer it plays and its last attenuation.
class TDDSDChannel {
public:
    explicit TDDSDChannel(TDDSD& Owner) : DDSD(Owner) {}
    ~TDDSDChannel();
    TDDSDChannel(const TDDSDChannel&) = delete;
    TDDSDChannel& operator=(const TDDSDChannel&) = delete;

    // Attaches a wave (null: none). A streaming wave is played from its own buffer.
    void SetWaveData(TDDSDWaveData* Wave);
    // Plays from position 0, looping.
    void Play();
    void Stop();
    // Attenuation in hundredths of a dB (0 full, -10000 silent); kept only with a buffer.
    void SetVolume(int32_t Attenuation);
    void SetPan(int32_t Pan);
    // Non-zero while the buffer plays; 0 without a buffer.
    uint32_t IsPlaying();

    int32_t Volume = 0;
    TDDSDWaveData* Wave = nullptr;
    bool Streaming = false;

private:
    TDDSD& DDSD;
    std::shared_ptr<TDSBuffer> Buffer;
};

// The sound device of the game: opens the audio device, owns the play channels and
// makes secondary buffers for the waves.
class TDDSD {
public:
    TDDSD();
    ~TDDSD();
    TDDSD(const TDDSD&) = delete;
    TDDSD& operator=(const TDDSD&) = delete;

    uint8_t DebugOption = dsoHaltOnError;
    int32_t ChannelCount = 8;

    // After the properties are set: applies DebugOption, then Initialize.
    void Loaded();
    void SetDebugOption(uint8_t Value);
    // Opens the device; false (without a message) when there is no output.
    bool Initialize();
    // The channel 0..ChannelCount-1; any other index is logged and gives null.
    TDDSDChannel* GetChannel(uint32_t Index);
    void SetPrimaryFormat(int32_t Rate, uint16_t Bits, bool Stereo);
    bool Ready() const { return IsReady; }
    TDSDevice* DirectSound() const { return Device.get(); }

private:
    std::unique_ptr<TDSDevice> Device;
    std::vector<std::unique_ptr<TDDSDChannel>> Channels;
    bool IsReady = false;
};

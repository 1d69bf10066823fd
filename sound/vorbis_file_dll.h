#pragma once
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/core/shared_library.h"

// File name of the decoder module in the program's folder.
constexpr const char* VorbisModuleName = "wuvorbis.dll";

// Raised when the decoder module cannot be bound; the message says why.
class EVorbisFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The decoder module, loaded by path, with every function the music data needs.
class TVorbisFileDLL {
public:
    // Loads the module and looks up its functions; raises EVorbisFile on the first failure.
    explicit TVorbisFileDLL(const std::string& Path);

    int32_t (*wu_DetectCPU)() = nullptr;
    void (*wu_SetCPUType)(int32_t) = nullptr;
    void (*wu_ScaleOutput)(int16_t*, int32_t, float) = nullptr;
    int (*wu_ov_clear)(OggVorbis_File*) = nullptr;
    int (*wu_ov_open_callbacks)(void*, OggVorbis_File*, const char*, long, ov_callbacks) = nullptr;
    vorbis_info* (*wu_ov_info)(OggVorbis_File*, int) = nullptr;
    vorbis_comment* (*wu_ov_comment)(OggVorbis_File*, int) = nullptr;
    long (*wu_ov_read)(OggVorbis_File*, char*, int, int, int, int, int*) = nullptr;
    double (*wu_ov_time_total)(OggVorbis_File*, int) = nullptr;
    int (*wu_ov_time_seek)(OggVorbis_File*, double) = nullptr;
    double (*wu_ov_time_tell)(OggVorbis_File*) = nullptr;
    ogg_int64_t (*wu_ov_pcm_total)(OggVorbis_File*, int) = nullptr;
    long (*wu_ov_seekable)(OggVorbis_File*) = nullptr;
    // The read, seek, close and tell callbacks over an in-memory file.
    ov_callbacks Callbacks{};

private:
    TSharedLibrary Handle;
};

// The bound module; null when not bound.
extern TVorbisFileDLL* VorbisFileDLL;
// Binds the module at Path unless one is bound; raises EVorbisFile when it cannot.
void BindVorbisFile(const std::string& Path);
void ReleaseVorbisFile();

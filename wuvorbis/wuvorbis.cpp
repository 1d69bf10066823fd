// The music decoder module: the vorbisfile interface under the prefix wu_, plus the
// CPU feature calls and an output scaler.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>

#define WU_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t CPUType = 0;
}

// Feature bits: 0x10000 MMX, 0x20000 SSE, 0x40000 SSE2, 0x80000 SSE3.
WU_EXPORT int32_t wu_DetectCPU()
{
    int32_t Bits = 0;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("mmx"))
        Bits |= 0x10000;
    if (__builtin_cpu_supports("sse"))
        Bits |= 0x20000;
    if (__builtin_cpu_supports("sse2"))
        Bits |= 0x40000;
    if (__builtin_cpu_supports("sse3"))
        Bits |= 0x80000;
#endif
    return Bits;
}

// Chooses the CPU features the decoder may use; libvorbisfile has one code path, so the
// choice is only recorded.
WU_EXPORT void wu_SetCPUType(int32_t Flags) { CPUType = Flags & wu_DetectCPU(); }

// Scales Count 16-bit samples in place by Scale, saturating.
WU_EXPORT void wu_ScaleOutput(int16_t* Samples, int32_t Count, float Scale)
{
    for (int32_t I = 0; I < Count; ++I)
        Samples[I] = int16_t(std::clamp(float(Samples[I]) * Scale, -32768.0f, 32767.0f));
}

WU_EXPORT int wu_ov_clear(OggVorbis_File* vf) { return ov_clear(vf); }

WU_EXPORT int wu_ov_open_callbacks(void* datasource, OggVorbis_File* vf, const char* initial, long ibytes,
                                   ov_callbacks callbacks)
{
    return ov_open_callbacks(datasource, vf, initial, ibytes, callbacks);
}

WU_EXPORT vorbis_info* wu_ov_info(OggVorbis_File* vf, int link) { return ov_info(vf, link); }
WU_EXPORT vorbis_comment* wu_ov_comment(OggVorbis_File* vf, int link) { return ov_comment(vf, link); }

WU_EXPORT long wu_ov_read(OggVorbis_File* vf, char* buffer, int length, int bigendianp, int word, int sgned,
                          int* bitstream)
{
    return ov_read(vf, buffer, length, bigendianp, word, sgned, bitstream);
}

WU_EXPORT double wu_ov_time_total(OggVorbis_File* vf, int i) { return ov_time_total(vf, i); }
WU_EXPORT int wu_ov_time_seek(OggVorbis_File* vf, double s) { return ov_time_seek(vf, s); }
WU_EXPORT double wu_ov_time_tell(OggVorbis_File* vf) { return ov_time_tell(vf); }
WU_EXPORT ogg_int64_t wu_ov_pcm_total(OggVorbis_File* vf, int i) { return ov_pcm_total(vf, i); }
WU_EXPORT long wu_ov_seekable(OggVorbis_File* vf) { return ov_seekable(vf); }

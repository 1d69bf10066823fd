/*
 * Loads the decoder module by full path and binds each function the music data calls, raising
 * EVorbisFile on the first one missing. One instance at a time lives in VorbisFileDLL:
 * BindVorbisFile makes it, ReleaseVorbisFile deletes it.
 */
#include "sound/vorbis_file_dll.h"

#include <filesystem>

#include "sound/ogg_stream.h"

TVorbisFileDLL* VorbisFileDLL = nullptr;

namespace {

template <typename F>
void Bind(const TSharedLibrary& Library, F& Function, const char* Name)
{
    // F comes from the member, so the symbol is cast to that member's pointer type.
    Function = reinterpret_cast<F>(Library.Symbol(Name));
    if (Function == nullptr)
        throw EVorbisFile(std::string("関数(") + Name + ")の所得に失敗しました");
}

} // namespace

TVorbisFileDLL::TVorbisFileDLL(const std::string& Path)
{
    std::error_code Error;
    // The path is made absolute and normalised so the message names the full path; an error from
    // absolute also fails the load.
    std::string Full = std::filesystem::absolute(Path, Error).lexically_normal().string();
    if (Error || !Handle.Load(Full))
        throw EVorbisFile("wuvorbis.dllが存在しません。\r\n(" + Full + ")");
    Bind(Handle, wu_SetCPUType, "wu_SetCPUType");
    Bind(Handle, wu_DetectCPU, "wu_DetectCPU");
    Bind(Handle, wu_ScaleOutput, "wu_ScaleOutput");
    Bind(Handle, wu_ov_clear, "wu_ov_clear");
    Bind(Handle, wu_ov_open_callbacks, "wu_ov_open_callbacks");
    Bind(Handle, wu_ov_info, "wu_ov_info");
    Bind(Handle, wu_ov_comment, "wu_ov_comment");
    Bind(Handle, wu_ov_read, "wu_ov_read");
    Bind(Handle, wu_ov_time_total, "wu_ov_time_total");
    Bind(Handle, wu_ov_time_seek, "wu_ov_time_seek");
    Bind(Handle, wu_ov_time_tell, "wu_ov_time_tell");
    Bind(Handle, wu_ov_pcm_total, "wu_ov_pcm_total");
    Bind(Handle, wu_ov_seekable, "wu_ov_seekable");
    // The decoder reads through these callbacks from a TOggMemoryStream.
    Callbacks = {VorbisRead, VorbisSeek, VorbisClose, VorbisTell};
    wu_SetCPUType(wu_DetectCPU() & 0xE0000);
}

void BindVorbisFile(const std::string& Path)
{
    // A bound module stays; Path is then ignored.
    if (VorbisFileDLL == nullptr)
        VorbisFileDLL = new TVorbisFileDLL(Path);
}

void ReleaseVorbisFile()
{
    delete VorbisFileDLL;
    // Reset so a later BindVorbisFile binds again.
    VorbisFileDLL = nullptr;
}

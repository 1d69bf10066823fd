#pragma once
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Encodes Frames frames of Channels channels at Rate, sample(frame, channel) in -1..1,
// into an Ogg Vorbis file image.
inline std::vector<uint8_t> EncodeOgg(int32_t Channels, int32_t Rate, int64_t Frames,
                                      const std::function<float(int64_t, int32_t)>& Sample)
{
    std::vector<uint8_t> Out;
    vorbis_info Info;
    vorbis_info_init(&Info);
    vorbis_encode_init_vbr(&Info, Channels, Rate, 0.1f);
    vorbis_comment Comment;
    vorbis_comment_init(&Comment);
    vorbis_dsp_state Dsp;
    vorbis_analysis_init(&Dsp, &Info);
    vorbis_block Block;
    vorbis_block_init(&Dsp, &Block);
    ogg_stream_state Stream;
    ogg_stream_init(&Stream, 1234);
    ogg_packet Header, HeaderComment, HeaderCode;
    vorbis_analysis_headerout(&Dsp, &Comment, &Header, &HeaderComment, &HeaderCode);
    ogg_stream_packetin(&Stream, &Header);
    ogg_stream_packetin(&Stream, &HeaderComment);
    ogg_stream_packetin(&Stream, &HeaderCode);
    ogg_page Page;
    auto Put = [&] {
        Out.insert(Out.end(), Page.header, Page.header + Page.header_len);
        Out.insert(Out.end(), Page.body, Page.body + Page.body_len);
    };
    while (ogg_stream_flush(&Stream, &Page) != 0)
        Put();
    int64_t Done = 0;
    bool End = false;
    while (!End) {
        int64_t Count = std::min<int64_t>(1024, Frames - Done);
        if (Count > 0) {
            float** Buffer = vorbis_analysis_buffer(&Dsp, int(Count));
            for (int64_t I = 0; I < Count; ++I)
                for (int32_t C = 0; C < Channels; ++C)
                    Buffer[C][I] = Sample(Done + I, C);
            vorbis_analysis_wrote(&Dsp, int(Count));
            Done += Count;
        } else
            vorbis_analysis_wrote(&Dsp, 0);
        while (vorbis_analysis_blockout(&Dsp, &Block) == 1) {
            vorbis_analysis(&Block, nullptr);
            vorbis_bitrate_addblock(&Block);
            ogg_packet Packet;
            while (vorbis_bitrate_flushpacket(&Dsp, &Packet) != 0) {
                ogg_stream_packetin(&Stream, &Packet);
                while (ogg_stream_pageout(&Stream, &Page) != 0) {
                    Put();
                    End = ogg_page_eos(&Page) != 0;
                }
            }
        }
    }
    ogg_stream_clear(&Stream);
    vorbis_block_clear(&Block);
    vorbis_dsp_clear(&Dsp);
    vorbis_comment_clear(&Comment);
    vorbis_info_clear(&Info);
    return Out;
}

// A tone whose pitch tells the second it plays in: 200 Hz + 100 Hz per whole second.
inline float SecondTone(int64_t Frame, int32_t Rate)
{
    double T = double(Frame) / Rate;
    return float(0.5 * std::sin(2 * M_PI * (200 + 100 * std::floor(T)) * T));
}

inline std::vector<uint8_t> ToneOgg(double Seconds, int32_t Channels = 2, int32_t Rate = 44100)
{
    return EncodeOgg(Channels, Rate, int64_t(Seconds * Rate),
                     [Rate](int64_t F, int32_t) { return SecondTone(F, Rate); });
}

struct TLoopPoint {
    float JumpTo, At;
    int32_t Count;
};

// The 200-byte loop-point header with the given entries, followed by Ogg.
inline std::vector<uint8_t> WithLoopHeader(const std::vector<uint8_t>& Ogg, const std::vector<TLoopPoint>& Points)
{
    std::vector<uint8_t> Out(200, 0);
    std::memcpy(Out.data(), "ALPHAOGG", 8);
    for (size_t I = 0; I < Points.size() && I < 16; ++I)
        std::memcpy(Out.data() + 8 + I * 12, &Points[I], 12);
    Out.insert(Out.end(), Ogg.begin(), Ogg.end());
    return Out;
}

inline void WriteFile(const std::string& Path, const std::vector<uint8_t>& Data)
{
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Data.data()), std::streamsize(Data.size()));
}

// The decoder module the build puts beside the game.
inline std::string ModuleDir() { return MIRVO_BINARY_DIR "/game/"; }

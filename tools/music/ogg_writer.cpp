/*
 * Turns samples into Ogg Vorbis bytes with libvorbis and libogg. EncodeOgg sets up a VBR encoder
 * and writes the three header packets onto pages of their own. It then feeds the samples in chunks
 * and collects every page until the end-of-stream page appears. EncodeMonoOgg adapts a sample
 * vector to that callback at TuneRate, and WithLoopPoint puts a 200-byte header before finished
 * Ogg bytes.
 */
#include "tools/music/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "tools/music/tune.h"

std::vector<uint8_t> EncodeOgg(int32_t Channels, int32_t Rate, int64_t Frames,
                               const std::function<float(int64_t, int32_t)>& Sample, float Quality)
{
    vorbis_info Info;
    vorbis_info_init(&Info);
    if (vorbis_encode_init_vbr(&Info, Channels, Rate, Quality) != 0)
        throw std::runtime_error("the encoder refuses the settings");
    vorbis_comment Comment;
    vorbis_comment_init(&Comment);
    vorbis_dsp_state Dsp;
    vorbis_analysis_init(&Dsp, &Info);
    vorbis_block Block;
    vorbis_block_init(&Dsp, &Block);
    ogg_stream_state Stream;
    ogg_stream_init(&Stream, 0x4D49525A);

    std::vector<uint8_t> Out;
    ogg_page Page;
    auto Put = [&] {
        Out.insert(Out.end(), Page.header, Page.header + Page.header_len);
        Out.insert(Out.end(), Page.body, Page.body + Page.body_len);
    };
    ogg_packet Id, CommentPacket, Code;
    vorbis_analysis_headerout(&Dsp, &Comment, &Id, &CommentPacket, &Code);
    ogg_stream_packetin(&Stream, &Id);
    ogg_stream_packetin(&Stream, &CommentPacket);
    ogg_stream_packetin(&Stream, &Code);
    // Flushing puts the header packets on their own pages before any audio page, as an Ogg Vorbis
    // stream requires.
    while (ogg_stream_flush(&Stream, &Page) != 0)
        Put();

    int64_t Done = 0;
    bool End = false;
    while (!End) {
        // At most 4096 frames go into each buffer. Once all Frames are in, Count is 0 and the else
        // branch tells the encoder that input has ended, which is what makes it close the stream.
        int64_t Count = std::min<int64_t>(4096, Frames - Done);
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
                    // End is taken from each page, so the loop stops only after the page that
                    // libogg marks as the last.
                    End = ogg_page_eos(&Page) != 0;
                }
            }
        }
    }
    // Everything is released in the reverse order of its initialisation.
    ogg_stream_clear(&Stream);
    vorbis_block_clear(&Block);
    vorbis_dsp_clear(&Dsp);
    vorbis_comment_clear(&Comment);
    vorbis_info_clear(&Info);
    return Out;
}

std::vector<uint8_t> EncodeMonoOgg(const std::vector<float>& Samples, float Quality)
{
    return EncodeOgg(1, TuneRate, int64_t(Samples.size()), [&](int64_t Frame, int32_t) { return Samples[size_t(Frame)]; },
                     Quality);
}

std::vector<uint8_t> WithLoopPoint(const std::vector<uint8_t>& Ogg, float JumpTo, float At)
{
    // Bytes 0-7 hold the tag, 8-11 JumpTo and 12-15 At as raw floats in host byte order, and 16-19
    // hold Always. The rest up to byte 200 stays zero.
    std::vector<uint8_t> Out(200 + Ogg.size(), 0);
    std::memcpy(Out.data(), "ALPHAOGG", 8);
    const int32_t Always = -1;
    std::memcpy(Out.data() + 8, &JumpTo, 4);
    std::memcpy(Out.data() + 12, &At, 4);
    std::memcpy(Out.data() + 16, &Always, 4);
    std::copy(Ogg.begin(), Ogg.end(), Out.begin() + 200);
    return Out;
}

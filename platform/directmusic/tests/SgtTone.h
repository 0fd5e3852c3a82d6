/*
 * Runs the libvorbisenc pipeline by hand: samples go into the analysis buffer, come out as
 * packets, and are gathered into Ogg pages appended to one byte vector. EncodeSongTone then wraps
 * that stream in the song header.
 */
#pragma once
// Song content for the tests: a sine tone at a quarter of full scale, encoded to Ogg Vorbis by
// libvorbisenc at test time and put in a ".sgt" file.

#include "platform/directmusic/SegmentFile.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

// Always mono. `frequency` is in hertz, and the length is cut down to whole frames.
inline std::vector<std::uint8_t> EncodeVorbisTone(double frequency, double seconds, int rate = 22050)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, 1, rate, 0.4f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<std::uint8_t> out;
    ogg_page page;
    // A page points into memory owned by `stream`, so it is copied out before the next call on the
    // stream can reuse it.
    const auto append = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, commentPacket, codebook;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebook);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebook);
    // Flushing ends the page after the three header packets, because Vorbis audio must begin on a
    // fresh page.
    while (ogg_stream_flush(&stream, &page))
        append();

    // Empties the encoder of every block it can complete so far; a block may need samples from a
    // later write.
    const auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                    append();
            }
        }
    };
    const long frames = static_cast<long>(seconds * rate);
    // 0.2 seconds at 22050 Hz is 4410 frames: four blocks of 1024 and one of 314. The sine's phase
    // comes from `at + i`, so it runs on across blocks.
    for (long at = 0; at < frames; at += 1024) {
        const int count = static_cast<int>(std::min(1024L, frames - at));
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (int i = 0; i < count; ++i)
            buffer[0][i] = 0.25f * static_cast<float>(std::sin(2 * M_PI * frequency * double(at + i) / rate));
        vorbis_analysis_wrote(&dsp, count);
        drain();
    }
    // Writing zero samples marks the end of the stream, which lets the encoder release its last
    // blocks.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    // Pageout holds back a page that is not full; flush forces out the remainder.
    while (ogg_stream_flush(&stream, &page))
        append();
    // `info` goes last, since the DSP state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

inline std::vector<std::uint8_t> EncodeSongTone(double seconds, bool loops = false, float tempo = 120)
{
    return WriteSegmentFile(loops, tempo, EncodeVorbisTone(440, seconds));
}

#pragma once
// Stream content for the sound tests: mono 16-bit samples, or a sine tone at a quarter of full
// scale, encoded to MP3 by LAME at test time.

#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> EncodeMp3(const std::vector<short>& pcm, int rate)
{
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    lame_set_bWriteVbrTag(lame, 0);
    lame_init_params(lame);
    std::vector<std::uint8_t> mp3(pcm.size() * 5 / 4 + 7200 + 7200);
    int size = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), mp3.data(),
                                  static_cast<int>(mp3.size()));
    size += lame_encode_flush(lame, mp3.data() + size, static_cast<int>(mp3.size()) - size);
    lame_close(lame);
    mp3.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    return mp3;
}

inline std::vector<std::uint8_t> EncodeMp3Tone(double frequency, double seconds, int rate = 44100)
{
    std::vector<short> pcm(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<short>(8192 * std::sin(2 * M_PI * frequency * static_cast<double>(i) / rate));
    return EncodeMp3(pcm, rate);
}

#pragma once
// The ".sgt" song container of the DirectMusic stand-in, little-endian:
//   0  "VSGT"
//   4  u32 version (1)
//   8  u32 flags: bit 0, the song loops for ever
//   12 f32 tempo in beats per minute (1 .. 1000), which sets the song's music time
//   16 an Ogg Vorbis stream (mono or stereo) to the end of the file
// Reading checks the header and that the Ogg stream opens; decoding gives 16-bit PCM, at most
// kMaxSeconds of it. Thread-safe (no shared state).

#include "platform/audio/AudioMixer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SegmentFile {
    static constexpr std::size_t kHeaderSize = 16;
    static constexpr int         kMaxSeconds = 20 * 60;

    bool                      loops = false;
    float                     tempo = 120;
    std::vector<std::uint8_t> vorbis;   // the Ogg stream

    // False, with `error` set, when the header is wrong.
    bool Read(const std::uint8_t* bytes, std::size_t size, std::string& error);
    // Decodes the whole song; false when the stream does not decode.
    bool Decode(std::vector<std::uint8_t>& pcm, AudioPcmFormat& format, std::string& error) const;
};

// The bytes of a ".sgt" file around an Ogg stream (for tools and tests).
std::vector<std::uint8_t> WriteSegmentFile(bool loops, float tempo, const std::vector<std::uint8_t>& vorbis);

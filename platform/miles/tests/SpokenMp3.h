#pragma once
// Spoken stream content for the speech tests: a line of English said by the eSpeak NG
// synthesiser at test time and encoded to MP3 by LAME.

#include "platform/miles/tests/Mp3Tone.h"

#include <espeak-ng/speak_lib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace spokenmp3 {
inline int Collect(short* samples, int count, espeak_EVENT* events)
{
    if (samples && count > 0)
        static_cast<std::vector<short>*>(events->user_data)->insert(
            static_cast<std::vector<short>*>(events->user_data)->end(), samples, samples + count);
    return 0;
}
}  // namespace spokenmp3

// The text said once; an empty result when the synthesiser cannot start. The synthesiser is
// started once per process (it cannot be started again after it is shut down).
inline std::vector<std::uint8_t> EncodeSpokenMp3(const char* text)
{
    static const int rate = [] {
        const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        espeak_SetSynthCallback(spokenmp3::Collect);
        return r;
    }();
    if (rate <= 0)
        return {};
    std::vector<short> pcm;
    espeak_Synth(text, std::strlen(text) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &pcm);
    return pcm.empty() ? std::vector<std::uint8_t>() : EncodeMp3(pcm, rate);
}

/*
 * Converts between hundredths of a decibel and linear factors, clamping so that no factor exceeds
 * 1.
 */
#include "platform/audio/Gain.h"

#include <algorithm>
#include <cmath>

float AudioGain(long hundredthsOfDecibel)
{
    const long level = std::clamp(hundredthsOfDecibel, kAudioSilence, 0L);
    // The formula alone would give 0.00001 here; MixVoice needs an exact 0 to take its silent
    // path.
    if (level == kAudioSilence)
        return 0;
    return static_cast<float>(std::pow(10.0, level / 2000.0));
}

long AudioAttenuation(float gain)
{
    return gain <= 0.00001f ? kAudioSilence
                            : std::max(kAudioSilence, std::lround(2000.0 * std::log10(std::min(gain, 1.0f))));
}

AudioChannelGains AudioPanGains(long pan)
{
    const long clamped = std::clamp(pan, kAudioPanLeft, kAudioPanRight);
    AudioChannelGains gains;
    if (clamped > 0)
        gains.left = AudioGain(-clamped);
    else if (clamped < 0)
        gains.right = AudioGain(clamped);
    return gains;
}

#include "platform/audio/Gain.h"

#include <algorithm>
#include <cmath>

float AudioGain(long hundredthsOfDecibel)
{
    const long level = std::clamp(hundredthsOfDecibel, kAudioSilence, 0L);
    if (level == kAudioSilence)
        return 0;
    return static_cast<float>(std::pow(10.0, level / 2000.0));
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

#include "platform/miles/internal/MixerLevels.h"

#include <algorithm>
#include <cmath>

namespace {
long Hundredths(float gain)
{
    return gain <= 0.00001f ? -10000 : std::max(-10000L, std::lround(2000.0 * std::log10(std::min(gain, 1.0f))));
}
}  // namespace

void MilesApplyVolumePan(AudioMixer& mixer, AudioVoiceId voice, float volume, float pan)
{
    mixer.SetVolume(voice, Hundredths(volume));
    const float far = pan < 0.5f ? pan * 2 : (1 - pan) * 2;
    const long attenuation = Hundredths(far);
    mixer.SetPan(voice, pan < 0.5f ? attenuation : -attenuation);
}

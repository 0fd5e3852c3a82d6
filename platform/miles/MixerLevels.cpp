/*
 * Converts linear levels to mixer attenuations; a pan of 0.25 leaves the far channel at half
 * level.
 */
#include "platform/miles/internal/MixerLevels.h"

#include "platform/audio/Gain.h"

void MilesApplyVolumePan(AudioMixer& mixer, AudioVoiceId voice, float volume, float pan)
{
    mixer.SetVolume(voice, AudioAttenuation(volume));
    const float far = pan < 0.5f ? pan * 2 : (1 - pan) * 2;
    const long attenuation = AudioAttenuation(far);
    mixer.SetPan(voice, pan < 0.5f ? attenuation : -attenuation);
}

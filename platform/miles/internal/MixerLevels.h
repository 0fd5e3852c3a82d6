#pragma once
// How the Miles stand-in puts its linear levels on a mixer voice. Main thread only.

#include "platform/audio/AudioMixer.h"

// `volume` 0..1 (linear), `pan` 0 (left) .. 1 (right); the pan attenuates the far channel only,
// linearly from full at the centre to silence at the side.
void MilesApplyVolumePan(AudioMixer& mixer, AudioVoiceId voice, float volume, float pan);

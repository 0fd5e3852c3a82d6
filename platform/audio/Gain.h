#pragma once
// Levels as the sound interfaces give them, turned into the linear factors the mixer applies.
// Volumes are attenuations in hundredths of a decibel, 0 (full) down to -10000 (silence);
// pans run from -10000 (left only) to 10000 (right only) and attenuate the far channel by
// their size, in the same unit. Values outside those ranges are clamped.

constexpr long kAudioSilence = -10000;
constexpr long kAudioPanLeft = -10000;
constexpr long kAudioPanRight = 10000;

// The factor of an attenuation: 1 at 0, 0.5 at about -602, exactly 0 at -10000 and below.
float AudioGain(long hundredthsOfDecibel);
// The attenuation of a linear factor (the inverse of AudioGain): 0 at 1 and above, -10000 at
// (nearly) 0.
long  AudioAttenuation(float gain);

struct AudioChannelGains {
    float left = 1;
    float right = 1;
};

// The factors for each output channel of a pan.
AudioChannelGains AudioPanGains(long pan);

#pragma once
// Where a spoken line is heard from: the volume and pan of a speaker at an offset from the
// listener (the view), in the game's map units. Pure arithmetic; thread-safe.
//
// Volume: full (0) up to kVoiceFullVolumeDistance, then falling linearly to
// CSoundBuffer::kQuietestVolume (-3333, silence) at kVoiceAudibleDistance; speakers that far or
// farther are not voiced at all. Pan: centred within kVoiceCentreWidth to either side, then
// growing linearly to full left or right kVoicePanWidth beyond it.

#include "platform/win32/Win32Types.h"

constexpr float kVoiceAudibleDistance    = 1100.0f;
constexpr float kVoiceFullVolumeDistance = 650.0f;
constexpr float kVoiceCentreWidth        = 300.0f;
constexpr float kVoicePanWidth           = 350.0f;

// Hundredths of a decibel at a distance; rounded to the nearest.
LONG VoiceVolumeAt(float distance);
// DirectSound pan units for a speaker `dx` to the right of the listener; rounded to the nearest.
LONG VoicePanAt(float dx);

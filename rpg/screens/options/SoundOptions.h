#pragma once
// The sound settings of the options (section "Options" of the game's settings), read with
// checks: a value that is not a number keeps its default.

// Master volume ("Master Mute", "Hardware Voume" - 10000), effects scale ("SFx Voume" limited to
// 0.5 .. 1.0 and written back, 0 with "SFx Mute"), voices per group ("Sounds Mixing Channels",
// 32 or 5, anything else written back as 32), stereo ("Stereo Sounds") and the music volume
// (-3333 with "Music Mute", else "Music Volume"). Without a sound system only the music volume
// is set.
void ApplySoundSettings();

// The volumes of the sound window's slider positions: the master slider (0..10000) while it is
// dragged follows a fourth-root curve, the effects slider (0..3333) gives 0.5 .. 1.0, the music
// slider (0..3333) hundredths of a decibel from -3333 (silent) to 0.
long  MasterVolumeOfSlider(int position);
float EffectsScaleOfSlider(int position);
long  MusicVolumeOfSlider(int position);

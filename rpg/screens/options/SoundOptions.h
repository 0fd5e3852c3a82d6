#pragma once
// The sound settings of the options. Least form until the game screens are built: the settings
// read from the configuration file's "Options" section and applied to the sound system and the
// music player.

// Master volume ("Master Mute", "Hardware Voume" - 10000), effects scale ("SFx Voume" limited to
// 0.5 .. 1.0 and written back, 0 with "SFx Mute"), voices per group ("Sounds Mixing Channels",
// 32 or 5, anything else written back as 32), stereo ("Stereo Sounds") and the music volume
// (-3333 with "Music Mute", else "Music Volume"). Without a sound system only the music volume
// is set.
void ApplySoundSettings();

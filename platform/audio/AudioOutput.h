#pragma once
// The process's sound output: the one mixer, played through the driver of the back end chosen
// by platform/win32 (`ActiveBackendName`). `sdl` plays it on an SDL2 audio device, which mixes
// on SDL's audio thread; `headless` mixes it into a captured buffer as the virtual clock moves
// (headless/HeadlessAudio.h).
//
// Every sound interface reaches the mixer through `AudioOutput`, which first brings a headless
// output up to the clock, so positions read through it follow the clock the program sees.
// Thread-safe.

#include "platform/audio/AudioMixer.h"

// The output's mixer, opened on first use and kept to the end of the process; null when no
// audio device could be opened (the program then plays no sound).
AudioMixer* AudioOutput();

#pragma once
// What a driver of the sound output must do. Internal to platform/audio.

#include "platform/audio/AudioMixer.h"

class audioDriver {
public:
    virtual ~audioDriver() = default;

    // Starts playing `mixer`, which lives to the end of the process; false without a device.
    virtual bool Open(AudioMixer& mixer) = 0;
    // Mixes what is due by now when the driver, not a device, sets the pace; any thread.
    virtual void CatchUp() = 0;
};

// The driver in use, chosen with the Windows stand-in's back end on first use.
audioDriver& audioActiveDriver();
// The drivers: an SDL2 audio device (sdl/SdlAudio.cpp) and the captured buffer
// (headless/HeadlessAudio.cpp).
audioDriver& audioSdlDriver();
audioDriver& audioHeadlessDriver();

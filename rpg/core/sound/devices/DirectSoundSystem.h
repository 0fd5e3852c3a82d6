#pragma once
// CDirectSoundSystem
//
// The sound device over DirectSound: opens the default device at the priority level for the
// game's main window, keeps its primary buffer playing with the game's format (16-bit, 44100
// samples per second, mono or stereo) and sets the master volume on it. The DirectSound object
// and the primary buffer are process-wide; streamed sounds open their buffers on the same
// device (GetDirectSound).

#include "platform/directsound/DirectSound.h"
#include "rpg/core/sound/devices/SoundSystem.h"

class CDirectSoundSystem final : public CSoundSystem {
public:
    // Opens the device once; false when it cannot be created or configured.
    bool Init() override;
    // Runs the callbacks, then releases the primary buffer and the device.
    void Shutdown() override;
    ~CDirectSoundSystem() override = default;
    CSoundBuffer* CreateBuffer() override;
    bool SavePrimaryVolume() override;
    bool SetStereo(bool stereo) override;
    // Below kAudibleMasterVolume every active sound stops first.
    bool SetMasterVolume(LONG volume) override;
    bool SetMuted(bool muted) override;
    bool ApplyMasterVolume() override;
    bool RestorePrimaryVolume() override;

private:
    bool SetPrimaryFormat();
    bool SetPrimaryVolume(LONG volume);
};

// The device, null before Init succeeded and after Shutdown.
IDirectSound8* GetDirectSound();
// Sounds loaded so far whose data passed 600000 bytes.
int GetLargeSoundCount();
void CountLargeSound();

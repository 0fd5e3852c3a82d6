#pragma once
// CDirectSoundBuffer
//
// A sound object whose data lies whole in a DirectSound secondary buffer (mixed in software,
// with frequency, pan and volume control). Its duplicates share that data through
// DuplicateSoundBuffer. Nothing plays before the device (GetDirectSound) is initialised.

#include "platform/directsound/DirectSound.h"
#include "rpg/core/sound/devices/SoundBuffer.h"

class CDirectSoundBuffer final : public CSoundBuffer {
public:
    CDirectSoundBuffer() = default;

    bool Reset() override;
    // Shares the other's data, with its volume, pan and frequency.
    bool CopyFrom(CSoundBuffer& other) override;
    void Play(UINT flags) override;
    // At or below kQuietestVolume: silence.
    bool SetVolume(LONG attenuation) override;
    bool SetPan(LONG pan) override;
    bool Stop() override;
    bool Unload() override;
    ~CDirectSoundBuffer() override;
    bool IsPlaying() override;
    bool LoadData(const char* path, UINT streamFlags) override;

private:
    bool CreateSecondaryBuffer();
    void ReleaseSecondaryBuffer();

    DSBUFFERDESC        m_Description{};
    IDirectSoundBuffer* m_pBuffer = nullptr;  // owned: one reference
    WAVEFORMATEX        m_Format{};
};

/*
 * Opens the DirectSound device and its primary buffer, and turns the master volume, mute and
 * stereo settings into calls on that buffer. Volume requests meet in SetPrimaryVolume and format
 * requests in SetPrimaryFormat; both answer false while there is no primary buffer. The two
 * interface pointers belong to this file rather than to the object, and GetDirectSound lends the
 * device to the code that creates sound buffers.
 */
#include "rpg/core/sound/devices/DirectSoundSystem.h"

#include "rpg/core/shell/AppShell.h"
#include "rpg/core/sound/devices/DirectSoundBuffer.h"

namespace {

constexpr DWORD kPrimaryDescriptionBytes = 36;
constexpr DWORD kPrimaryRate = 44100;
// Asked for when the device refuses 44100.
constexpr DWORD kFallbackPrimaryRate = 22100;

IDirectSound8*      g_pDirectSound = nullptr;
IDirectSoundBuffer* g_pPrimaryBuffer = nullptr;
int                 g_nLargeSounds = 0;

// The process's sound device, made during static initialisation and never destroyed, so that
// sounds unloaded by other exit-time destructors still find it.
[[maybe_unused]] const CSoundSystem* const g_pDevice = new CDirectSoundSystem;

// Takes the pointer by reference and clears it, so a second release does nothing.
template <typename Interface>
void ReleaseInterface(Interface*& object)
{
    if (object) object->Release();
    object = nullptr;
}

bool CreatePrimaryBuffer()
{
    // DirectSound wants a zero size and no format for a primary buffer; the format follows through
    // SetFormat. Without DSBCAPS_CTRLVOLUME the volume calls would fail.
    const DSBUFFERDESC description{kPrimaryDescriptionBytes, DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME, 0, 0, nullptr, {}};
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (g_pDirectSound->CreateSoundBuffer(&description, &g_pPrimaryBuffer, nullptr) == DS_OK) return true;
    }
    g_pPrimaryBuffer = nullptr;
    return false;
}

} // namespace

IDirectSound8* GetDirectSound() { return g_pDirectSound; }

int GetLargeSoundCount() { return g_nLargeSounds; }

void CountLargeSound() { ++g_nLargeSounds; }

bool CDirectSoundSystem::Init()
{
    m_pFirstActive = nullptr;
    if (g_pDirectSound) return true;
    if (DirectSoundCreate8(nullptr, &g_pDirectSound, nullptr) != DS_OK) {
        g_pDirectSound = nullptr;
        return false;
    }
    // A device left half-configured would hand out buffers that never play; drop it instead.
    if (g_pDirectSound->SetCooperativeLevel(GetMainWindow(), DSSCL_PRIORITY) != DS_OK || !CreatePrimaryBuffer()) {
        ReleaseInterface(g_pDirectSound);
        return false;
    }
    // Changing the primary format needs the priority level set above. A refused format does not
    // fail Init.
    SetPrimaryFormat();
    SavePrimaryVolume();
    // The master volume starts at the level found on the device, so applying it changes nothing
    // until SetMasterVolume stores another.
    m_nMasterVolume = m_nSavedPrimaryVolume;
    g_pPrimaryBuffer->Play(0, 0, DSBPLAY_LOOPING);
    return true;
}

void CDirectSoundSystem::Shutdown()
{
    // The callbacks run while the device is still open, and the primary buffer goes before the
    // device that made it.
    CSoundSystem::Shutdown();
    ReleaseInterface(g_pPrimaryBuffer);
    ReleaseInterface(g_pDirectSound);
}

CSoundBuffer* CDirectSoundSystem::CreateBuffer()
{
    auto* sound = new CDirectSoundBuffer;
    sound->Reset();
    return sound;
}

bool CDirectSoundSystem::SavePrimaryVolume()
{
    return g_pPrimaryBuffer && g_pPrimaryBuffer->GetVolume(&m_nSavedPrimaryVolume) == DS_OK;
}

bool CDirectSoundSystem::SetStereo(bool stereo)
{
    m_bStereo = stereo;
    return SetPrimaryFormat();
}

bool CDirectSoundSystem::SetPrimaryFormat()
{
    if (!g_pPrimaryBuffer) return false;
    WAVEFORMATEX format{};
    // The result may be ignored, since every field is set below.
    g_pPrimaryBuffer->GetFormat(&format, sizeof format, nullptr);
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = m_bStereo ? 2 : 1;
    format.wBitsPerSample = 16;
    // Stereo gives 16 / 8 * 2 = 4 bytes a frame, or 176400 bytes a second at 44100; mono gives
    // half of each.
    format.nBlockAlign = static_cast<WORD>(format.wBitsPerSample / 8 * format.nChannels);
    format.cbSize = 0;
    for (DWORD rate : {kPrimaryRate, kFallbackPrimaryRate}) {
        format.nSamplesPerSec = rate;
        format.nAvgBytesPerSec = format.nBlockAlign * rate;
        if (g_pPrimaryBuffer->SetFormat(&format) == DS_OK) return true;
    }
    return false;
}

bool CDirectSoundSystem::SetPrimaryVolume(LONG volume)
{
    return g_pPrimaryBuffer && g_pPrimaryBuffer->SetVolume(volume) == DS_OK;
}

bool CDirectSoundSystem::SetMasterVolume(LONG volume)
{
    m_nMasterVolume = volume;
    // At -3500 all active sounds stop, while at exactly -3000 they play on. DecidePlay refuses new
    // starts by the same bound.
    if (volume < kAudibleMasterVolume) StopAll();
    return SetPrimaryVolume(volume);
}

bool CDirectSoundSystem::SetMuted(bool muted)
{
    m_bMuted = muted;
    // The stored master volume is left alone, so unmuting can bring it back.
    return SetPrimaryVolume(muted ? DSBVOLUME_MIN : m_nMasterVolume);
}

bool CDirectSoundSystem::ApplyMasterVolume()
{
    if (m_bMuted) {
        SetMuted(true);
        return false;
    }
    return SetPrimaryVolume(m_nMasterVolume);
}

bool CDirectSoundSystem::RestorePrimaryVolume() { return SetPrimaryVolume(m_nSavedPrimaryVolume); }

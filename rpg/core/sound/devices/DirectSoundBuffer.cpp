/*
 * Plays a sound from a DirectSound secondary buffer that holds the whole decoded file. LoadData
 * opens the source, creates a buffer of its output size and fills it, while CopyFrom duplicates
 * another sound's buffer without reading a file. The base class keeps the flags and general state,
 * and m_pBuffer is null while there is nothing to play, which most methods test first.
 */
#include "rpg/core/sound/devices/DirectSoundBuffer.h"

#include "rpg/core/sound/devices/DirectSoundSystem.h"
#include "rpg/core/sound/streams/SoundSource.h"

#include <memory>

namespace {

constexpr DWORD kDescriptionBytes = 36;
// DirectSound refuses frequency, pan and volume changes on a buffer created without the matching
// control flag.
constexpr DWORD kSecondaryCaps = DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
// Sounds above this size are counted as large.
constexpr DWORD kLargeSoundBytes = 600000;

// Reads the source until `bytes` are delivered or it ends; the rest keeps the buffer's silence.
void ReadWhole(CSoundSource& source, void* buffer, DWORD bytes)
{
    auto* at = static_cast<char*>(buffer);
    // A source may deliver less than asked: 600 bytes of 1000 lead to a second read for the other
    // 400.
    for (DWORD done = 0; done < bytes;) {
        const int got = source.Read(at + done, static_cast<int>(bytes - done));
        if (got <= 0) return;
        done += static_cast<DWORD>(got);
    }
}

} // namespace

CDirectSoundBuffer::~CDirectSoundBuffer() { CDirectSoundBuffer::Unload(); }

bool CDirectSoundBuffer::Reset()
{
    CSoundBuffer::Reset();
    m_Description = {};
    return true;
}

bool CDirectSoundBuffer::CopyFrom(CSoundBuffer& other)
{
    // A sound of another device class has no buffer to duplicate and is turned down.
    auto* original = dynamic_cast<CDirectSoundBuffer*>(&other);
    if (!original || !CSoundBuffer::CopyFrom(other)) return false;
    m_Description = original->m_Description;
    m_Format = original->m_Format;
    // The copied description still points to the original's format, which may be destroyed first,
    // so it is aimed at this object's own copy.
    m_Description.lpwfxFormat = &m_Format;
    IDirectSound8* device = GetDirectSound();
    if (!device || !original->m_pBuffer) return false;
    // The duplicate shares the original's sample memory but has its own play position.
    if (device->DuplicateSoundBuffer(original->m_pBuffer, &m_pBuffer) == DS_OK) return true;
    m_pBuffer = nullptr;
    return false;
}

void CDirectSoundBuffer::Play(UINT flags)
{
    if (!GetDirectSound() || !AdmitPlay(flags) || !m_pBuffer) return;
    // A stopped DirectSound buffer resumes where it stood, so it is rewound for each play.
    m_pBuffer->SetCurrentPosition(0);
    m_pBuffer->Play(0, 0, (m_nFlags & kLoop) ? DSBPLAY_LOOPING : 0);
}

bool CDirectSoundBuffer::SetVolume(LONG attenuation)
{
    // The game's quietest level is mapped to the device's minimum, which is silence.
    if (attenuation <= kQuietestVolume) attenuation = DSBVOLUME_MIN;
    return m_pBuffer && m_pBuffer->SetVolume(attenuation) == DS_OK;
}

bool CDirectSoundBuffer::SetPan(LONG pan)
{
    return CSoundBuffer::SetPan(pan) && m_pBuffer && m_pBuffer->SetPan(pan) == DS_OK;
}

bool CDirectSoundBuffer::Stop()
{
    const bool playing = CSoundBuffer::Stop();
    if (playing) m_pBuffer->Stop();
    return playing;
}

bool CDirectSoundBuffer::Unload()
{
    CSoundBuffer::Unload();
    ReleaseSecondaryBuffer();
    return true;
}

bool CDirectSoundBuffer::IsPlaying()
{
    DWORD status = 0;
    return m_pBuffer && m_pBuffer->GetStatus(&status) == DS_OK && (status & DSBSTATUS_PLAYING);
}

bool CDirectSoundBuffer::LoadData(const char* path, UINT streamFlags)
{
    // Releasing first means a load that fails early leaves no old sound behind.
    ReleaseSecondaryBuffer();
    // Only the address of m_Format is stored here; its contents are filled in below, before the
    // buffer is created.
    m_Description = {kDescriptionBytes, kSecondaryCaps, 0, 0, &m_Format, {}};
    const std::unique_ptr<CSoundSource> source(CSoundSource::Open(path, streamFlags));
    if (!source) return false;
    const DWORD bytes = source->GetOutputSize();
    if (bytes > DSBSIZE_MAX) return false;   // no buffer holds it
    m_nDataSize = static_cast<int>(bytes);
    if (bytes > kLargeSoundBytes) CountLargeSound();
    source->GetFormat(m_Format);
    // Each flag is set or cleared, so loading a mono file after a stereo one leaves no stale bit.
    m_nFlags = source->Format()->nChannels > 1 ? m_nFlags | kStereo : m_nFlags & ~kStereo;
    m_nFlags = source->Format()->wBitsPerSample == 16 ? m_nFlags | kSixteenBit : m_nFlags & ~kSixteenBit;
    m_Description.dwBufferBytes = bytes;
    if (!CreateSecondaryBuffer()) {
        m_nDataSize = 0;
        return false;
    }

    void* data = nullptr;
    DWORD locked = 0;
    // With DSBLOCK_ENTIREBUFFER the byte count of 0 is ignored, and a lock from the start never
    // wraps, so one pointer is enough.
    if (m_pBuffer->Lock(0, 0, &data, &locked, nullptr, nullptr, DSBLOCK_ENTIREBUFFER) == DS_OK) {
        ReadWhole(*source, data, locked);
        m_pBuffer->Unlock(data, locked, nullptr, 0);
    }
    const DWORD rate = m_Format.nSamplesPerSec;
    m_pBuffer->SetFrequency(rate);
    m_pBuffer->SetVolume(DSBVOLUME_MAX);
    m_pBuffer->SetPan(DSBPAN_CENTER);
    m_nFrequency = m_nInitialFrequency = rate;
    return true;
}

bool CDirectSoundBuffer::CreateSecondaryBuffer()
{
    IDirectSound8* device = GetDirectSound();
    if (!device) return false;
    // Creation is tried twice before giving up, and failure leaves the pointer null.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (device->CreateSoundBuffer(&m_Description, &m_pBuffer, nullptr) == DS_OK) return true;
    }
    m_pBuffer = nullptr;
    return false;
}

void CDirectSoundBuffer::ReleaseSecondaryBuffer()
{
    if (m_pBuffer) m_pBuffer->Release();
    m_pBuffer = nullptr;
}

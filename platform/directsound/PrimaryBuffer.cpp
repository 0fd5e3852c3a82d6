/*
 * The mixer's output seen as a buffer: it has no memory to lock and no moving cursor, so those
 * calls give fixed answers. The volume lives in one process-wide atomic, and SetVolume goes
 * through dsSetMasterVolume so that this copy and the mixer change together. The format and the
 * play state are kept in each object and never reach the mixer.
 */
#include "platform/directsound/internal/SoundBuffers.h"

namespace {

std::atomic<LONG> g_masterVolume{DSBVOLUME_MAX};

// What the primary buffer reports until a program sets its format.
WAVEFORMATEX DefaultFormat()
{
    WAVEFORMATEX format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 8;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = 44100;
    return format;
}

}  // namespace

LONG dsMasterVolume() { return g_masterVolume; }

void dsSetMasterVolume(LONG volume)
{
    g_masterVolume = volume;
    dsMixer().SetMasterVolume(volume);
}

dsPrimaryBuffer::dsPrimaryBuffer(DWORD caps, IUnknown* device, const dsDeviceState& state)
    : m_caps(caps), m_device(device), m_state(state), m_format(DefaultFormat())
{
    m_device->AddRef();
}

dsPrimaryBuffer::~dsPrimaryBuffer() { m_device->Release(); }

HRESULT dsPrimaryBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor)
{
    // The mixer's own output is not a ring a program can see.
    if (playCursor)
        *playCursor = 0;
    if (writeCursor)
        *writeCursor = 0;
    return DS_OK;
}

HRESULT dsPrimaryBuffer::GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten)
{
    return dsCopyFormat(m_format, format, sizeAllocated, sizeWritten);
}

HRESULT dsPrimaryBuffer::GetVolume(LONG* volume)
{
    if (!volume)
        return DSERR_INVALIDPARAM;
    // A null pointer has already been refused, so it gives DSERR_INVALIDPARAM even when the
    // control is missing too.
    if (!(m_caps & DSBCAPS_CTRLVOLUME))
        return DSERR_CONTROLUNAVAIL;
    *volume = dsMasterVolume();
    return DS_OK;
}

HRESULT dsPrimaryBuffer::GetStatus(DWORD* status)
{
    // Play refuses to start without the loop flag, so playing implies looping here.
    if (!status)
        return DSERR_INVALIDPARAM;
    *status = m_playing ? DSBSTATUS_PLAYING | DSBSTATUS_LOOPING : 0;
    return DS_OK;
}

// Refused at any cooperative level, since there is no memory to hand out.
HRESULT dsPrimaryBuffer::Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) { return DSERR_PRIOLEVELNEEDED; }

HRESULT dsPrimaryBuffer::Unlock(void*, DWORD, void*, DWORD) { return DSERR_INVALIDCALL; }

HRESULT dsPrimaryBuffer::Play(DWORD reserved, DWORD /*priority*/, DWORD flags)
{
    // The mixer always runs; playing the primary buffer only records that it was asked to.
    if (reserved != 0 || !(flags & DSBPLAY_LOOPING))
        return DSERR_INVALIDPARAM;
    m_playing = true;
    return DS_OK;
}

HRESULT dsPrimaryBuffer::Stop()
{
    m_playing = false;
    return DS_OK;
}

HRESULT dsPrimaryBuffer::SetCurrentPosition(DWORD) { return DSERR_INVALIDCALL; }

HRESULT dsPrimaryBuffer::SetFormat(const WAVEFORMATEX* format)
{
    if (!format || !dsPcmFormat(*format))
        return DSERR_INVALIDPARAM;
    // Levels compare by rank, so DSSCL_PRIORITY or anything above it passes. The level is read at
    // each call, so a change made after this buffer was created counts.
    if (m_state.cooperativeLevel < DSSCL_PRIORITY)
        return DSERR_PRIOLEVELNEEDED;
    m_format = *format;
    // Plain PCM carries no extra bytes, whatever count the caller's structure held.
    m_format.cbSize = 0;
    return DS_OK;
}

HRESULT dsPrimaryBuffer::SetVolume(LONG volume)
{
    if (!(m_caps & DSBCAPS_CTRLVOLUME))
        return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    dsSetMasterVolume(volume);
    return DS_OK;
}

HRESULT dsPrimaryBuffer::SetPan(LONG) { return DSERR_CONTROLUNAVAIL; }

HRESULT dsPrimaryBuffer::SetFrequency(DWORD) { return DSERR_CONTROLUNAVAIL; }

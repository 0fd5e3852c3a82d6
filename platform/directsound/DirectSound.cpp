/*
 * Opens the default sound device and makes its buffers. Both entry points go through OpenDevice,
 * which yields either a new Device or null with an error status. The device then refuses to create
 * buffers while its stored cooperative level is 0, so SetCooperativeLevel comes first. A primary
 * buffer shares the device's state, while a secondary one is built from its flags, format and size
 * alone.
 */
#include "platform/directsound/DirectSound.h"

#include "platform/directsound/internal/SoundBuffers.h"

const IID IID_IDirectSound = {0x6B730001, 0x0001, 0x0000, {'d', 's', 'o', 'u', 'n', 'd', 0, 1}};
const IID IID_IDirectSound8 = {0x6B730001, 0x0008, 0x0000, {'d', 's', 'o', 'u', 'n', 'd', 0, 8}};
const IID IID_IDirectSoundBuffer = {0x6B730002, 0x0001, 0x0000, {'d', 's', 'b', 'u', 'f', 0, 0, 1}};

namespace {

// The size of a buffer description as 32-bit programs fill it in.
constexpr DWORD kPackedDescriptionSize = 36;

class Device final : public ComObject<IDirectSound8> {
public:
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, IUnknown* outer) override
    {
        if (!buffer)
            return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        if (outer)
            return DSERR_NOAGGREGATION;
        // With 8-byte pointers the structure takes 16 + 8 + 16 = 40 bytes, with 4-byte ones 36.
        // Either size passes, but the fields are read through this build's layout, so the memory
        // must follow it even when dwSize says 36.
        if (!description || (description->dwSize != sizeof(DSBUFFERDESC) && description->dwSize != kPackedDescriptionSize))
            return DSERR_INVALIDPARAM;
        if (m_state.cooperativeLevel == 0)
            return DSERR_PRIOLEVELNEEDED;
        if (description->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            if (description->dwBufferBytes != 0 || description->lpwfxFormat)
                return DSERR_INVALIDPARAM;
            *buffer = new dsPrimaryBuffer(description->dwFlags, this, m_state);
            return DS_OK;
        }
        if (!description->lpwfxFormat)
            return DSERR_INVALIDPARAM;
        if (description->lpwfxFormat->wFormatTag != WAVE_FORMAT_PCM)
            return DSERR_BADFORMAT;
        *buffer = dsSecondaryBuffer::Create(description->dwFlags, *description->lpwfxFormat,
                                            description->dwBufferBytes);
        // A null from Create becomes DSERR_INVALIDPARAM, and the caller's pointer stays null.
        return *buffer ? DS_OK : DSERR_INVALIDPARAM;
    }

    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) override
    {
        if (!duplicate)
            return DSERR_INVALIDPARAM;
        *duplicate = nullptr;
        const auto* secondary = dynamic_cast<dsSecondaryBuffer*>(original);
        // The cast gives null both for a null original and for a buffer of another kind, such as
        // the primary; the two get different errors.
        if (!secondary)
            return original ? DSERR_INVALIDCALL : DSERR_INVALIDPARAM;
        *duplicate = secondary->Duplicate();
        return DS_OK;
    }

    HRESULT SetCooperativeLevel(HWND /*window*/, DWORD level) override
    {
        // Level 0 is refused, so a level once set can't fall back to the 0 that blocks
        // CreateSoundBuffer; a refused call keeps the earlier level.
        if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY)
            return DSERR_INVALIDPARAM;
        m_state.cooperativeLevel = level;
        return DS_OK;
    }

private:
    dsDeviceState m_state;
};

// Sets `status` on every path. Aggregation is checked first, so a call with both `outer` and
// `device` gets DSERR_NOAGGREGATION.
Device* OpenDevice(const GUID* device, IUnknown* outer, HRESULT& status)
{
    // Only the default device exists.
    if (outer)
        status = DSERR_NOAGGREGATION;
    else if (device || !AudioOutput())
        status = DSERR_NODRIVER;
    else
        status = DS_OK;
    return status == DS_OK ? new Device : nullptr;
}

}  // namespace

HRESULT DirectSoundCreate(const GUID* device, IDirectSound** directSound, IUnknown* outer)
{
    if (!directSound)
        return DSERR_INVALIDPARAM;
    HRESULT status;
    *directSound = OpenDevice(device, outer, status);
    return status;
}

HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** directSound, IUnknown* outer)
{
    if (!directSound)
        return DSERR_INVALIDPARAM;
    HRESULT status;
    *directSound = OpenDevice(device, outer, status);
    return status;
}

/*
 * Turns a program's WAVEFORMATEX into the mixer's PCM format, and hands stored formats back by one
 * size-query rule that both kinds of buffer share.
 */
#include "platform/directsound/internal/SoundBuffers.h"

std::optional<AudioPcmFormat> dsPcmFormat(const WAVEFORMATEX& format)
{
    if (format.wFormatTag != WAVE_FORMAT_PCM)
        return std::nullopt;
    const AudioPcmFormat pcm{static_cast<int>(format.nSamplesPerSec), format.nChannels, format.wBitsPerSample};
    // A 16-bit stereo format must give 4 here; nAvgBytesPerSec is not checked.
    if (!pcm.IsValid() || format.nBlockAlign != pcm.FrameBytes())
        return std::nullopt;
    return pcm;
}

HRESULT dsCopyFormat(const WAVEFORMATEX& own, WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten)
{
    if (!format) {
        if (!sizeWritten)
            return DSERR_INVALIDPARAM;
        *sizeWritten = sizeof(WAVEFORMATEX);
        return DS_OK;
    }
    if (sizeAllocated < sizeof(WAVEFORMATEX))
        return DSERR_INVALIDPARAM;
    *format = own;
    if (sizeWritten)
        *sizeWritten = sizeof(WAVEFORMATEX);
    return DS_OK;
}

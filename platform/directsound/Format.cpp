#include "platform/directsound/internal/SoundBuffers.h"

std::optional<AudioPcmFormat> dsPcmFormat(const WAVEFORMATEX& format)
{
    if (format.wFormatTag != WAVE_FORMAT_PCM)
        return std::nullopt;
    const AudioPcmFormat pcm{static_cast<int>(format.nSamplesPerSec), format.nChannels, format.wBitsPerSample};
    if (!pcm.IsValid() || format.nBlockAlign != pcm.FrameBytes())
        return std::nullopt;
    return pcm;
}

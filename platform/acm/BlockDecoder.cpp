/*
 * Chooses the decoder by format tag and leaves the remaining field checks to each format's own
 * finder.
 */
#include "platform/acm/internal/BlockDecoder.h"

bool FindBlockDecoder(const WAVEFORMATEX& format, BlockDecoder& decoder)
{
    // Must come first: the ADPCM finders divide by the channel count.
    if (format.nChannels == 0 || format.nSamplesPerSec == 0) return false;
    switch (format.wFormatTag) {
    case WAVE_FORMAT_IMA_ADPCM: return FindImaAdpcmDecoder(format, decoder);
    case WAVE_FORMAT_ADPCM:     return FindMsAdpcmDecoder(format, decoder);
    case WAVE_FORMAT_ALAW:
    case WAVE_FORMAT_MULAW:     return FindG711Decoder(format, decoder);
    default:                    return false;
    }
}

/*
 * Converts compressed sound to 16-bit PCM one block at a time. Opening a stream looks up a
 * BlockDecoder for the source format and checks that the destination is the matching PCM. The
 * stream then owns that decoder, a copy of the format and a one-block buffer, and both sizing and
 * conversion work from the decoder's two block sizes. A header must be prepared before it is
 * converted, and acmStreamClose frees the stream.
 */
#include "platform/acm/Acm.h"

#include "platform/acm/internal/BlockDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

struct HACMSTREAM__ {
    // Held by value, as every decode call is handed it after the caller's own format may be gone.
    WAVEFORMATEX source;
    BlockDecoder decoder;
    std::vector<std::int16_t> blockOutput;   // one block's PCM, sized at open
};

namespace {

WAVEFORMATEX SuggestedPcm(const WAVEFORMATEX& source)
{
    WAVEFORMATEX pcm;
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    pcm.nChannels = source.nChannels;
    pcm.nSamplesPerSec = source.nSamplesPerSec;
    pcm.wBitsPerSample = 16;
    pcm.nBlockAlign = static_cast<WORD>(2 * source.nChannels);
    pcm.nAvgBytesPerSec = pcm.nBlockAlign * source.nSamplesPerSec;
    pcm.cbSize = 0;
    return pcm;
}

// nAvgBytesPerSec and cbSize are not compared, so a destination that is off only there still
// opens.
bool IsPcmOf(const WAVEFORMATEX& pcm, const WAVEFORMATEX& source)
{
    return pcm.wFormatTag == WAVE_FORMAT_PCM && pcm.wBitsPerSample == 16 && pcm.nChannels == source.nChannels
        && pcm.nSamplesPerSec == source.nSamplesPerSec && pcm.nBlockAlign == 2 * source.nChannels;
}

} // namespace

MMRESULT acmFormatSuggest(HACMDRIVER, const WAVEFORMATEX* source, WAVEFORMATEX* destination,
                          DWORD destinationSize, DWORD flags)
{
    if (!source || !destination || destinationSize < 16) return MMSYSERR_INVALPARAM;
    if ((flags & ~ACM_FORMATSUGGESTF_WFORMATTAG) != 0) return MMSYSERR_INVALFLAG;
    if ((flags & ACM_FORMATSUGGESTF_WFORMATTAG) && destination->wFormatTag != WAVE_FORMAT_PCM) return ACMERR_NOTPOSSIBLE;
    BlockDecoder decoder;
    if (!FindBlockDecoder(*source, decoder)) return ACMERR_NOTPOSSIBLE;
    const WAVEFORMATEX pcm = SuggestedPcm(*source);
    // A caller with room for 16 or 17 bytes gets everything but cbSize, the last two bytes, so
    // nothing past its buffer is written.
    std::memcpy(destination, &pcm, destinationSize < sizeof pcm ? 16 : sizeof pcm);
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamOpen(HACMSTREAM* stream, HACMDRIVER, const WAVEFORMATEX* source, const WAVEFORMATEX* destination,
                       WAVEFILTER* filter, std::uintptr_t, std::uintptr_t, DWORD flags)
{
    if (!stream || !source || !destination || filter) return MMSYSERR_INVALPARAM;
    *stream = nullptr;
    // *stream is null from here until success, so a refused open leaves no stale handle; only the
    // argument check above returns with it untouched.
    if (flags != 0) return MMSYSERR_INVALFLAG;
    BlockDecoder decoder;
    if (!FindBlockDecoder(*source, decoder) || !IsPcmOf(*destination, *source)) return ACMERR_NOTPOSSIBLE;
    *stream = new HACMSTREAM__{*source, decoder, std::vector<std::int16_t>(decoder.outputBlock / 2)};
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamClose(HACMSTREAM stream, DWORD)
{
    if (!stream) return MMSYSERR_INVALHANDLE;
    delete stream;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamSize(HACMSTREAM stream, DWORD size, DWORD* result, DWORD flags)
{
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!result) return MMSYSERR_INVALPARAM;
    const BlockDecoder& decoder = stream->decoder;
    std::uint64_t bytes = 0;
    if (flags == ACM_STREAMSIZEF_SOURCE) {
        // Rounds up in 64 bits, as the sum could wrap in a DWORD: 300 bytes in 256-byte blocks
        // give (300 + 255) / 256 = 2. Neither divisor is zero, since a stream opens only with at
        // least one channel and non-empty blocks.
        const std::uint64_t blocks = (std::uint64_t{size} + decoder.sourceBlock - 1) / decoder.sourceBlock;
        bytes = blocks * decoder.outputBlock;
    } else if (flags == ACM_STREAMSIZEF_DESTINATION) {
        bytes = std::uint64_t{size} / decoder.outputBlock * decoder.sourceBlock;
    } else {
        return MMSYSERR_INVALFLAG;
    }
    if (bytes == 0 || bytes > 0xFFFFFFFFu) return ACMERR_NOTPOSSIBLE;
    *result = static_cast<DWORD>(bytes);
    return MMSYSERR_NOERROR;
}

// Only sets a flag. acmStreamConvert relies on the null checks made here and does not repeat them
// for pbSrc and pbDst.
MMRESULT acmStreamPrepareHeader(HACMSTREAM stream, ACMSTREAMHEADER* header, DWORD)
{
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!header || header->cbStruct < sizeof(ACMSTREAMHEADER) || !header->pbSrc || !header->pbDst) return MMSYSERR_INVALPARAM;
    header->fdwStatus |= ACMSTREAMHEADER_STATUSF_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamUnprepareHeader(HACMSTREAM stream, ACMSTREAMHEADER* header, DWORD)
{
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!header || header->cbStruct < sizeof(ACMSTREAMHEADER)) return MMSYSERR_INVALPARAM;
    if (!(header->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) return ACMERR_UNPREPARED;
    header->fdwStatus &= ~ACMSTREAMHEADER_STATUSF_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamConvert(HACMSTREAM stream, ACMSTREAMHEADER* header, DWORD flags)
{
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!header || header->cbStruct < sizeof(ACMSTREAMHEADER)) return MMSYSERR_INVALPARAM;
    if (!(header->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) return ACMERR_UNPREPARED;
    const BlockDecoder& decoder = stream->decoder;
    // BLOCKALIGN overrides END: with both set, a short last block is left to the caller.
    const bool end = (flags & ACM_STREAMCONVERTF_END) && !(flags & ACM_STREAMCONVERTF_BLOCKALIGN);
    DWORD used = 0;
    DWORD produced = 0;
    while (used < header->cbSrcLength) {
        const DWORD take = std::min(header->cbSrcLength - used, decoder.sourceBlock);
        if (take < decoder.sourceBlock && !end) break;
        const DWORD room = header->cbDstLength - produced;
        // With 8-byte blocks of 18 PCM bytes, 20 bytes in and room for 34, the first block leaves
        // 16, so the loop stops at 8 used and 18 produced.
        if (room < decoder.outputBlock && !end) break;
        // Decoded aside, as the destination may be unaligned for 16-bit words; at the end of
        // the data only as much of the last block as the destination holds is kept.
        const DWORD bytes = decoder.decode(stream->source, header->pbSrc + used, take, stream->blockOutput.data());
        const DWORD kept = std::min(bytes, room);
        std::memcpy(header->pbDst + produced, stream->blockOutput.data(), kept);
        produced += kept;
        used += take;
        // The cut block already counts as used, so the samples dropped from it do not come with a
        // later call.
        if (kept < bytes) break;
    }
    header->cbSrcLengthUsed = used;
    header->cbDstLengthUsed = produced;
    header->fdwStatus |= ACMSTREAMHEADER_STATUSF_DONE;
    return MMSYSERR_NOERROR;
}

// Feeds arbitrary formats and data to the converters: the first 8 bytes choose the format (tag,
// channels, block size), the destination size and the flags; the rest is converted piece by
// piece. Every conversion stays inside its source and destination (the destination is an exact
// heap block, so the sanitizers see any overrun) and reports no more than they hold.
// Inputs up to 1 MiB: seconds of compressed sound in blocks of any size the format names.
#include "platform/acm/Acm.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8 || size > (1u << 20)) return 0;
    static const WORD kTags[] = {WAVE_FORMAT_IMA_ADPCM, WAVE_FORMAT_ADPCM, WAVE_FORMAT_ALAW, WAVE_FORMAT_MULAW};
    WAVEFORMATEX source;
    source.wFormatTag = kTags[data[0] % 4];
    source.nChannels = data[1] % 9;
    source.nSamplesPerSec = 8000;
    source.nBlockAlign = static_cast<WORD>(data[2] | data[3] << 8);
    source.wBitsPerSample = source.wFormatTag == WAVE_FORMAT_ALAW || source.wFormatTag == WAVE_FORMAT_MULAW ? 8 : 4;
    source.nAvgBytesPerSec = source.nBlockAlign * source.nSamplesPerSec;
    const DWORD room = 1 + (data[4] | data[5] << 8);
    const DWORD flags = data[6] & (ACM_STREAMCONVERTF_BLOCKALIGN | ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_END);
    const DWORD piece = 1 + data[7] * 64u;

    WAVEFORMATEX pcm;
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    HACMSTREAM stream = nullptr;
    if (acmFormatSuggest(nullptr, &source, &pcm, sizeof pcm, ACM_FORMATSUGGESTF_WFORMATTAG) != MMSYSERR_NOERROR
        || acmStreamOpen(&stream, nullptr, &source, &pcm, nullptr, 0, 0, 0) != MMSYSERR_NOERROR)
        return 0;
    std::vector<BYTE> input(data + 8, data + size);
    // One destination for every piece: clearing a fresh one for each of a million one-byte
    // pieces would take the fuzzer's whole time-out.
    std::vector<BYTE> output(room);
    std::size_t offset = 0;
    while (offset < input.size()) {
        const DWORD length = static_cast<DWORD>(std::min<std::size_t>(piece, input.size() - offset));
        std::vector<BYTE> source_piece(input.begin() + offset, input.begin() + offset + length);
        ACMSTREAMHEADER header;
        header.cbStruct = sizeof header;
        header.pbSrc = source_piece.data();
        header.cbSrcLength = length;
        header.pbDst = output.data();
        header.cbDstLength = room;
        if (acmStreamPrepareHeader(stream, &header, 0) != MMSYSERR_NOERROR) std::abort();
        if (acmStreamConvert(stream, &header, flags) != MMSYSERR_NOERROR) std::abort();
        acmStreamUnprepareHeader(stream, &header, 0);
        if (header.cbSrcLengthUsed > length || header.cbDstLengthUsed > room) std::abort();
        if (header.cbSrcLengthUsed == 0) break;
        offset += header.cbSrcLengthUsed;
    }
    acmStreamClose(stream, 0);
    return 0;
}

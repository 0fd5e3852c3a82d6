#pragma once
// Audio Compression Manager stand-in
//
// Converts the compressed wave formats that sound files use (IMA ADPCM, Microsoft ADPCM, A-law,
// mu-law) to 16-bit PCM of the same channels and rate. No drivers, filters or callbacks: a
// stream is opened synchronously from one of those formats to PCM, sized, and fed headers.
// Any other pair of formats is refused with ACMERR_NOTPOSSIBLE, as when no converter is
// installed.
//
// Contract:
// - Formats are given as the 18-byte WAVEFORMATEX alone; format-specific bytes behind it are
//   never read. The samples per ADPCM block follow from the block size, and Microsoft ADPCM
//   uses its seven standard predictor coefficient pairs.
// - A conversion never writes past cbDstLength nor reads past cbSrcLength. Whole source blocks
//   are converted; a short last block is decoded only with ACM_STREAMCONVERTF_END, and then
//   the output is cut to what the destination holds. cbSrcLengthUsed tells how much input was
//   taken; the caller hands the rest in again.
// - A stream keeps no state between conversions; any thread may use its own stream.

#include "platform/win32/system/MmResult.h"
#include "platform/win32/system/WaveFormat.h"

struct HACMDRIVER__;
using HACMDRIVER = HACMDRIVER__*;
struct HACMSTREAM__;
using HACMSTREAM = HACMSTREAM__*;
struct WAVEFILTER;

constexpr MMRESULT ACMERR_NOTPOSSIBLE   = 512;
constexpr MMRESULT ACMERR_BUSY          = 513;
constexpr MMRESULT ACMERR_UNPREPARED    = 514;

constexpr DWORD ACM_FORMATSUGGESTF_WFORMATTAG = 0x00010000;
constexpr DWORD ACM_STREAMSIZEF_SOURCE        = 0x00000000;
constexpr DWORD ACM_STREAMSIZEF_DESTINATION   = 0x00000001;
constexpr DWORD ACM_STREAMCONVERTF_BLOCKALIGN = 0x00000004;
constexpr DWORD ACM_STREAMCONVERTF_START      = 0x00000010;
constexpr DWORD ACM_STREAMCONVERTF_END        = 0x00000020;
constexpr DWORD ACMSTREAMHEADER_STATUSF_DONE     = 0x00010000;
constexpr DWORD ACMSTREAMHEADER_STATUSF_PREPARED = 0x00020000;

struct ACMSTREAMHEADER {
    DWORD          cbStruct = 0;          // set to sizeof(ACMSTREAMHEADER) by the caller
    DWORD          fdwStatus = 0;
    std::uintptr_t dwUser = 0;
    BYTE*          pbSrc = nullptr;
    DWORD          cbSrcLength = 0;
    DWORD          cbSrcLengthUsed = 0;
    std::uintptr_t dwSrcUser = 0;
    BYTE*          pbDst = nullptr;
    DWORD          cbDstLength = 0;
    DWORD          cbDstLengthUsed = 0;
    std::uintptr_t dwDstUser = 0;
    DWORD          dwReservedDriver[10] = {};
};

// Fills `destination` with the PCM format `source` converts to: 16 bits, the source's channels
// and rate. With ACM_FORMATSUGGESTF_WFORMATTAG the destination's format tag must be PCM.
MMRESULT acmFormatSuggest(HACMDRIVER driver, const WAVEFORMATEX* source, WAVEFORMATEX* destination,
                          DWORD destinationSize, DWORD flags);
MMRESULT acmStreamOpen(HACMSTREAM* stream, HACMDRIVER driver, const WAVEFORMATEX* source,
                       const WAVEFORMATEX* destination, WAVEFILTER* filter, std::uintptr_t callback,
                       std::uintptr_t instance, DWORD flags);
MMRESULT acmStreamClose(HACMSTREAM stream, DWORD flags);
// ACM_STREAMSIZEF_SOURCE: the output `size` bytes of input give at most. ACM_STREAMSIZEF_DESTINATION:
// the input, in whole source blocks, whose output fits `size` bytes; ACMERR_NOTPOSSIBLE when
// not even one block fits.
MMRESULT acmStreamSize(HACMSTREAM stream, DWORD size, DWORD* result, DWORD flags);
MMRESULT acmStreamPrepareHeader(HACMSTREAM stream, ACMSTREAMHEADER* header, DWORD flags);
MMRESULT acmStreamUnprepareHeader(HACMSTREAM stream, ACMSTREAMHEADER* header, DWORD flags);
MMRESULT acmStreamConvert(HACMSTREAM stream, ACMSTREAMHEADER* header, DWORD flags);

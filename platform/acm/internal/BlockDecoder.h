#pragma once
// The decoders behind the compression manager stand-in. Each compressed format is cut into
// source blocks that decode independently into 16-bit PCM frames.

#include "platform/win32/system/WaveFormat.h"

#include <cstdint>

struct BlockDecoder {
    DWORD sourceBlock = 0;   // bytes of one source block
    DWORD outputBlock = 0;   // PCM bytes one whole block decodes to
    // Decodes `size` bytes (one whole block, or a shorter last one) into `out`, which holds
    // outputBlock bytes; returns the PCM bytes written.
    DWORD (*decode)(const WAVEFORMATEX& format, const BYTE* block, DWORD size, std::int16_t* out) = nullptr;
};

// The decoder for a compressed source format; false for formats without one and for formats
// whose fields cannot describe real data (no channels, blocks too small for their headers).
bool FindBlockDecoder(const WAVEFORMATEX& format, BlockDecoder& decoder);

// Per-format parts, each in its own file.
bool FindImaAdpcmDecoder(const WAVEFORMATEX& format, BlockDecoder& decoder);
bool FindMsAdpcmDecoder(const WAVEFORMATEX& format, BlockDecoder& decoder);
bool FindG711Decoder(const WAVEFORMATEX& format, BlockDecoder& decoder);

// One G.711 code to its 16-bit linear value.
std::int16_t MuLawToLinear(BYTE code);
std::int16_t ALawToLinear(BYTE code);

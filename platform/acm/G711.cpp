// A-law and mu-law (G.711): one byte per sample, each expanded on its own.
#include "platform/acm/internal/BlockDecoder.h"

// Codes are stored inverted, and the bias 0x84 is added before the shift and taken off after it.
// 0xAA inverts to 0x55: (5 * 8 + 132) << 5 = 5504, less 132 is 5372.
std::int16_t MuLawToLinear(BYTE code)
{
    const int inverted = static_cast<BYTE>(~code);
    int magnitude = (((inverted & 0x0F) << 3) + 0x84) << ((inverted & 0x70) >> 4);
    return static_cast<std::int16_t>((inverted & 0x80) ? 0x84 - magnitude : magnitude - 0x84);
}

std::int16_t ALawToLinear(BYTE code)
{
    const int toggled = code ^ 0x55;
    const int segment = (toggled & 0x70) >> 4;
    int magnitude = (toggled & 0x0F) << 4;
    if (segment == 0) {
        magnitude += 8;
    } else {
        // Segments 1 and up have an implied leading bit (0x100) plus the half step 8. 0xAA toggles
        // to 0xFF, segment 7: (240 + 264) << 6 = 32256.
        magnitude += 0x108;
        magnitude <<= segment - 1;
    }
    return static_cast<std::int16_t>((toggled & 0x80) ? magnitude : -magnitude);
}

namespace {

template <std::int16_t (*Expand)(BYTE)>
DWORD DecodeG711(const WAVEFORMATEX&, const BYTE* block, DWORD size, std::int16_t* out)
{
    for (DWORD i = 0; i < size; ++i) out[i] = Expand(block[i]);
    return size * 2;
}

} // namespace

bool FindG711Decoder(const WAVEFORMATEX& format, BlockDecoder& decoder)
{
    if (format.wBitsPerSample != 8) return false;
    // One frame is a block, so nBlockAlign is not consulted.
    decoder.sourceBlock = format.nChannels;
    decoder.outputBlock = 2u * format.nChannels;
    decoder.decode = format.wFormatTag == WAVE_FORMAT_MULAW ? &DecodeG711<MuLawToLinear> : &DecodeG711<ALawToLinear>;
    return true;
}

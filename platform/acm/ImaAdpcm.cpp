// IMA ADPCM as stored in wave files: each block starts with one 4-byte header per channel (the
// first sample, the step index, a spare byte); then groups of 4 bytes per channel in turn, each
// holding 8 samples as 4-bit codes, low nibble first.
#include "platform/acm/internal/BlockDecoder.h"

#include <algorithm>

namespace {

constexpr int kStepSizes[89] = {
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66,
    73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408,
    449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066,
    2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794,
    32767};
// Indexed by the whole code; the halves are equal because bit 3 is only the sign. Small codes
// shrink the step, large ones grow it.
constexpr int kIndexSteps[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kMaxStepIndex = 88;

struct ChannelState {
    int sample = 0;
    int index = 0;

    // Uses the current step first and moves the index afterwards. From sample 0, index 0, code 4
    // has step 7 and adds 0 + 7, giving 7 and index 2; code 12 then has step 9 and subtracts 1 +
    // 9, giving -3.
    std::int16_t Next(int code)
    {
        const int step = kStepSizes[index];
        int difference = step >> 3;
        if (code & 4) difference += step;
        if (code & 2) difference += step >> 1;
        if (code & 1) difference += step >> 2;
        sample = std::clamp(code & 8 ? sample - difference : sample + difference, -32768, 32767);
        // Keeps the next lookup inside kStepSizes.
        index = std::clamp(index + kIndexSteps[code], 0, kMaxStepIndex);
        return static_cast<std::int16_t>(sample);
    }
};

DWORD DecodeImaBlock(const WAVEFORMATEX& format, const BYTE* block, DWORD size, std::int16_t* out)
{
    const DWORD channels = format.nChannels;
    if (size < 4 * channels) return 0;
    ChannelState states[256];   // a format's channel count is at most 255 here (checked below)
    for (DWORD c = 0; c < channels; ++c) {
        const BYTE* header = block + 4 * c;
        states[c].sample = static_cast<std::int16_t>(header[0] | header[1] << 8);
        // The byte can hold up to 255, which would index past the step table.
        states[c].index = std::min<int>(header[2], kMaxStepIndex);
        out[c] = static_cast<std::int16_t>(states[c].sample);
    }
    // Rounds down, so bytes of an incomplete last group are ignored.
    const DWORD groups = (size - 4 * channels) / (4 * channels);
    const BYTE* data = block + 4 * channels;
    for (DWORD g = 0; g < groups; ++g) {
        // Frame 0 came from the headers, so group g starts at frame 1 + 8 * g.
        std::int16_t* frames = out + channels * (1 + 8 * g);
        for (DWORD c = 0; c < channels; ++c) {
            for (DWORD b = 0; b < 4; ++b) {
                const BYTE byte = *data++;
                // Input runs four bytes per channel, while output interleaves channels, hence the
                // stride. In stereo, channel 1's second byte starts at frames[5].
                frames[(2 * b) * channels + c] = states[c].Next(byte & 0x0F);
                frames[(2 * b + 1) * channels + c] = states[c].Next(byte >> 4);
            }
        }
    }
    return 2 * channels * (1 + 8 * groups);
}

} // namespace

bool FindImaAdpcmDecoder(const WAVEFORMATEX& format, BlockDecoder& decoder)
{
    const DWORD channels = format.nChannels;
    if (format.wBitsPerSample != 4 || channels > 255 || format.nBlockAlign < 8 * channels) return false;
    // Must match the count in DecodeImaBlock, as outputBlock sizes the buffer it writes to. A mono
    // block of 256 bytes has 252 / 4 = 63 groups, so 505 frames and 1010 bytes.
    const DWORD framesPerBlock = 1 + 8 * ((format.nBlockAlign - 4 * channels) / (4 * channels));
    decoder.sourceBlock = format.nBlockAlign;
    decoder.outputBlock = 2 * channels * framesPerBlock;
    decoder.decode = &DecodeImaBlock;
    return true;
}

// Microsoft ADPCM: each block starts with a header, field by field for all channels in turn (the
// predictor number, the step, the newer and the older of two samples); the block's first two
// frames are those samples, older first, then come 4-bit codes, high nibble first, channels in
// turn.
// The predictors are the seven standard coefficient pairs.
#include "platform/acm/internal/BlockDecoder.h"

#include <algorithm>

namespace {

constexpr int kCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
constexpr int kStepAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
constexpr int kMinStep = 16;
// Far above any step a real encoder reaches (every code already saturates); keeps corrupt data
// from growing the step without bound.
constexpr long long kMaxStep = 1 << 24;
constexpr DWORD kHeaderBytesPerChannel = 7;

struct ChannelState {
    int coefficient1 = 0;
    int coefficient2 = 0;
    int step = 0;
    int sample1 = 0;   // the newest sample
    int sample2 = 0;

    std::int16_t Next(int code)
    {
        const int prediction = (sample1 * coefficient1 + sample2 * coefficient2) >> 8;
        const int signedCode = code - ((code & 8) << 1);
        const long long sample = std::clamp(static_cast<long long>(signedCode) * step + prediction, -32768LL, 32767LL);
        step = static_cast<int>(std::clamp(static_cast<long long>(kStepAdaptation[code]) * step >> 8,
                                           static_cast<long long>(kMinStep), kMaxStep));
        sample2 = sample1;
        sample1 = static_cast<int>(sample);
        return static_cast<std::int16_t>(sample);
    }
};

int ReadShort(const BYTE* bytes) { return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8); }

DWORD DecodeMsBlock(const WAVEFORMATEX& format, const BYTE* block, DWORD size, std::int16_t* out)
{
    const DWORD channels = format.nChannels;
    if (size < kHeaderBytesPerChannel * channels) return 0;
    ChannelState states[256];
    const BYTE* field = block;
    for (DWORD c = 0; c < channels; ++c, ++field) {
        const int predictor = *field < 7 ? *field : 0;
        states[c].coefficient1 = kCoefficients[predictor][0];
        states[c].coefficient2 = kCoefficients[predictor][1];
    }
    for (DWORD c = 0; c < channels; ++c, field += 2) states[c].step = ReadShort(field);
    for (DWORD c = 0; c < channels; ++c, field += 2) states[c].sample1 = ReadShort(field);
    for (DWORD c = 0; c < channels; ++c, field += 2) states[c].sample2 = ReadShort(field);
    for (DWORD c = 0; c < channels; ++c) {
        out[c] = static_cast<std::int16_t>(states[c].sample2);
        out[channels + c] = static_cast<std::int16_t>(states[c].sample1);
    }
    // Two codes per byte; a frame is complete only when every channel has its code.
    const DWORD codes = (size - kHeaderBytesPerChannel * channels) * 2 / channels * channels;
    std::int16_t* next = out + 2 * channels;
    for (DWORD i = 0; i < codes; ++i) {
        const BYTE byte = field[i / 2];
        next[i] = states[i % channels].Next(i % 2 == 0 ? byte >> 4 : byte & 0x0F);
    }
    return 2 * (2 * channels + codes);
}

} // namespace

bool FindMsAdpcmDecoder(const WAVEFORMATEX& format, BlockDecoder& decoder)
{
    const DWORD channels = format.nChannels;
    if (format.wBitsPerSample != 4 || channels > 255 || format.nBlockAlign < kHeaderBytesPerChannel * channels) return false;
    const DWORD framesPerBlock = 2 + (format.nBlockAlign - kHeaderBytesPerChannel * channels) * 2 / channels;
    decoder.sourceBlock = format.nBlockAlign;
    decoder.outputBlock = 2 * channels * framesPerBlock;
    decoder.decode = &DecodeMsBlock;
    return true;
}

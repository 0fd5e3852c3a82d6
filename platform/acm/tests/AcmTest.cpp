#include "platform/acm/Acm.h"
#include "platform/acm/internal/BlockDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

WAVEFORMATEX Format(WORD tag, WORD channels, WORD blockAlign, WORD bits, DWORD rate = 8000)
{
    WAVEFORMATEX format;
    format.wFormatTag = tag;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.nAvgBytesPerSec = rate * blockAlign;
    format.nBlockAlign = blockAlign;
    format.wBitsPerSample = bits;
    return format;
}

WAVEFORMATEX PcmFor(const WAVEFORMATEX& source)
{
    WAVEFORMATEX pcm;
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    EXPECT_EQ(acmFormatSuggest(nullptr, &source, &pcm, sizeof pcm, ACM_FORMATSUGGESTF_WFORMATTAG), MMSYSERR_NOERROR);
    return pcm;
}

// An open converter from `source` to its PCM, closed at the end of the test.
class Converter {
public:
    explicit Converter(const WAVEFORMATEX& source)
    {
        const WAVEFORMATEX pcm = PcmFor(source);
        EXPECT_EQ(acmStreamOpen(&m_stream, nullptr, &source, &pcm, nullptr, 0, 0, 0), MMSYSERR_NOERROR);
    }
    ~Converter() { acmStreamClose(m_stream, 0); }
    HACMSTREAM Get() const { return m_stream; }

    // Converts `input` into a destination of `room` samples (plus a guard that must stay
    // untouched); returns the samples written and the input bytes used.
    std::vector<std::int16_t> Convert(const std::vector<BYTE>& input, DWORD room, DWORD flags, DWORD* used = nullptr)
    {
        std::vector<BYTE> input_copy = input;
        std::vector<std::int16_t> out(room + 4, 0x5A5A);
        ACMSTREAMHEADER header;
        header.cbStruct = sizeof header;
        header.pbSrc = input_copy.data();
        header.cbSrcLength = static_cast<DWORD>(input_copy.size());
        header.pbDst = reinterpret_cast<BYTE*>(out.data());
        header.cbDstLength = room * 2;
        EXPECT_EQ(acmStreamPrepareHeader(m_stream, &header, 0), MMSYSERR_NOERROR);
        EXPECT_EQ(acmStreamConvert(m_stream, &header, flags), MMSYSERR_NOERROR);
        EXPECT_EQ(acmStreamUnprepareHeader(m_stream, &header, 0), MMSYSERR_NOERROR);
        for (DWORD i = room; i < out.size(); ++i) EXPECT_EQ(out[i], 0x5A5A) << "written past the destination";
        if (used) *used = header.cbSrcLengthUsed;
        out.resize(header.cbDstLengthUsed / 2);
        return out;
    }

private:
    HACMSTREAM m_stream = nullptr;
};

const WAVEFORMATEX kImaMono = Format(WAVE_FORMAT_IMA_ADPCM, 1, 8, 4);
// Header: first sample 0, step index 0; then codes 4, C, 0, 0, 5, 2, A, 1 (low nibble first).
const std::vector<BYTE> kImaBlock = {0x00, 0x00, 0x00, 0x00, 0xC4, 0x00, 0x25, 0x1A};
const std::vector<std::int16_t> kImaSamples = {0, 7, -3, -2, -1, 11, 18, 11, 14};

} // namespace

TEST(AcmG711, ExpandsCodesToTheStandardLinearValues)
{
    // Values as sox expands the same codes.
    struct Case { BYTE code; std::int16_t muLaw; std::int16_t aLaw; };
    const Case cases[] = {
        {0x00, -32124, -5504}, {0x80, 32124, 5504}, {0xFF, 0, 848}, {0x7F, 0, -848},
        {0xD5, 716, 8}, {0x55, -716, -8}, {0xAA, 5372, 32256}, {0x2A, -5372, -32256},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MuLawToLinear(c.code), c.muLaw) << "code " << int(c.code);
        EXPECT_EQ(ALawToLinear(c.code), c.aLaw) << "code " << int(c.code);
    }
}

TEST(AcmFormats, SuggestsSixteenBitPcmOfTheSourceChannelsAndRate)
{
    const WAVEFORMATEX pcm = PcmFor(Format(WAVE_FORMAT_ADPCM, 2, 512, 4, 22050));
    EXPECT_EQ(pcm.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(pcm.nChannels, 2);
    EXPECT_EQ(pcm.nSamplesPerSec, 22050u);
    EXPECT_EQ(pcm.wBitsPerSample, 16);
    EXPECT_EQ(pcm.nBlockAlign, 4);
    EXPECT_EQ(pcm.nAvgBytesPerSec, 88200u);
}

TEST(AcmFormats, RefusesFormatsWithoutAConverter)
{
    const WAVEFORMATEX refused[] = {
        Format(0x0055, 2, 1, 0),                        // MPEG layer 3: no converter here
        Format(WAVE_FORMAT_PCM, 1, 2, 16),              // PCM is not converted
        Format(WAVE_FORMAT_IMA_ADPCM, 1, 256, 3),       // IMA is 4-bit only
        Format(WAVE_FORMAT_IMA_ADPCM, 2, 6, 4),         // block smaller than its headers and one group
        Format(WAVE_FORMAT_ADPCM, 2, 13, 4),            // block smaller than its headers
        Format(WAVE_FORMAT_MULAW, 0, 0, 8),             // no channels
        Format(WAVE_FORMAT_ALAW, 1, 2, 16),
    };
    for (const WAVEFORMATEX& source : refused) {
        WAVEFORMATEX pcm;
        pcm.wFormatTag = WAVE_FORMAT_PCM;
        EXPECT_EQ(acmFormatSuggest(nullptr, &source, &pcm, sizeof pcm, ACM_FORMATSUGGESTF_WFORMATTAG), ACMERR_NOTPOSSIBLE)
            << "tag " << source.wFormatTag;
        HACMSTREAM stream = reinterpret_cast<HACMSTREAM>(1);
        EXPECT_EQ(acmStreamOpen(&stream, nullptr, &source, &pcm, nullptr, 0, 0, 0), ACMERR_NOTPOSSIBLE);
        EXPECT_EQ(stream, nullptr);
    }
    // A destination other than the suggested PCM is refused too.
    HACMSTREAM stream = nullptr;
    const WAVEFORMATEX eightBit = Format(WAVE_FORMAT_PCM, 1, 1, 8);
    EXPECT_EQ(acmStreamOpen(&stream, nullptr, &kImaMono, &eightBit, nullptr, 0, 0, 0), ACMERR_NOTPOSSIBLE);
}

TEST(AcmStreamSize, CountsWholeBlocksEachWay)
{
    Converter ima(Format(WAVE_FORMAT_IMA_ADPCM, 1, 256, 4));   // 505 frames, 1010 bytes a block
    struct Case { DWORD size; DWORD flags; MMRESULT result; DWORD expected; };
    const Case cases[] = {
        {256, ACM_STREAMSIZEF_SOURCE, MMSYSERR_NOERROR, 1010},
        {300, ACM_STREAMSIZEF_SOURCE, MMSYSERR_NOERROR, 2020},      // a started block counts whole
        {2020, ACM_STREAMSIZEF_DESTINATION, MMSYSERR_NOERROR, 512},
        {2019, ACM_STREAMSIZEF_DESTINATION, MMSYSERR_NOERROR, 256}, // only blocks that fit
        {1009, ACM_STREAMSIZEF_DESTINATION, ACMERR_NOTPOSSIBLE, 0},
        {256, 7, MMSYSERR_INVALFLAG, 0},
    };
    for (const Case& c : cases) {
        DWORD result = 0;
        EXPECT_EQ(acmStreamSize(ima.Get(), c.size, &result, c.flags), c.result) << c.size;
        if (c.result == MMSYSERR_NOERROR) { EXPECT_EQ(result, c.expected) << c.size; }
    }
}

TEST(AcmConvert, DecodesKnownAdpcmBlocks)
{
    Converter ima(kImaMono);
    EXPECT_EQ(ima.Convert(kImaBlock, 9, ACM_STREAMCONVERTF_BLOCKALIGN), kImaSamples);

    // Microsoft ADPCM, predictor 0 (256, 0), step 16, newer sample 100, older 50; codes 1, 2.
    Converter ms(Format(WAVE_FORMAT_ADPCM, 1, 8, 4));
    const std::vector<BYTE> block = {0x00, 16, 0, 100, 0, 50, 0, 0x12};
    EXPECT_EQ(ms.Convert(block, 4, ACM_STREAMCONVERTF_BLOCKALIGN), (std::vector<std::int16_t>{50, 100, 116, 148}));
}

TEST(AcmConvert, StopsAtTheDestinationAndAtPartBlocksUnlessAtTheEnd)
{
    Converter ima(kImaMono);
    std::vector<BYTE> twoAndAHalf = kImaBlock;
    twoAndAHalf.insert(twoAndAHalf.end(), kImaBlock.begin(), kImaBlock.end());
    twoAndAHalf.insert(twoAndAHalf.end(), kImaBlock.begin(), kImaBlock.begin() + 4);   // a header alone

    DWORD used = 0;
    EXPECT_EQ(ima.Convert(twoAndAHalf, 17, ACM_STREAMCONVERTF_BLOCKALIGN, &used).size(), 9u);   // one whole block fits
    EXPECT_EQ(used, 8u);
    EXPECT_EQ(ima.Convert(twoAndAHalf, 100, ACM_STREAMCONVERTF_BLOCKALIGN, &used).size(), 18u); // the part block waits
    EXPECT_EQ(used, 16u);
    EXPECT_EQ(ima.Convert(twoAndAHalf, 100, ACM_STREAMCONVERTF_END, &used).size(), 19u);        // ... until the end
    EXPECT_EQ(used, 20u);

    // At the end, a last block that does not fit is cut to the destination.
    const std::vector<std::int16_t> cut = ima.Convert(kImaBlock, 5, ACM_STREAMCONVERTF_END, &used);
    EXPECT_EQ(cut, std::vector<std::int16_t>(kImaSamples.begin(), kImaSamples.begin() + 5));
    EXPECT_EQ(used, 8u);
}

TEST(AcmConvert, WantsAPreparedHeader)
{
    Converter ima(kImaMono);
    std::vector<BYTE> input = kImaBlock;
    std::int16_t out[9];
    ACMSTREAMHEADER header;
    header.cbStruct = sizeof header;
    header.pbSrc = input.data();
    header.cbSrcLength = 8;
    header.pbDst = reinterpret_cast<BYTE*>(out);
    header.cbDstLength = sizeof out;
    EXPECT_EQ(acmStreamConvert(ima.Get(), &header, 0), ACMERR_UNPREPARED);
    EXPECT_EQ(acmStreamUnprepareHeader(ima.Get(), &header, 0), ACMERR_UNPREPARED);
    EXPECT_EQ(acmStreamConvert(nullptr, &header, 0), MMSYSERR_INVALHANDLE);
}

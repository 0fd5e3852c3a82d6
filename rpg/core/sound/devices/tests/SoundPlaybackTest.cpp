#include "rpg/core/sound/tests/SoundDeviceFixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// What the mixer makes of 16-bit frames played from their start: 44100 stereo frames per
// second, each the linear blend of the two neighbouring data frames, times each side's gain.
std::vector<double> Resampled(const std::string& pcm, int channels, int rate, double left, double right)
{
    std::vector<std::int16_t> samples(pcm.size() / 2);
    std::memcpy(samples.data(), pcm.data(), samples.size() * 2);
    const std::size_t frames = samples.size() / channels;
    const std::uint64_t step = (static_cast<std::uint64_t>(rate) << 32) / 44100;
    std::vector<double> out;
    for (std::uint64_t position = 0; (position >> 32) < frames; position += step) {
        const std::size_t index = position >> 32;
        const std::size_t next = std::min(index + 1, frames - 1);
        const double t = static_cast<std::uint32_t>(position) / 4294967296.0;
        for (int side = 0; side < 2; ++side) {
            const int channel = channels == 2 ? side : 0;
            const double a = samples[index * channels + channel], b = samples[next * channels + channel];
            out.push_back((a + (b - a) * t) * (side == 0 ? left : right));
        }
    }
    return out;
}

// The largest difference between the expected frames and the capture, at the start offset
// (in frames, searched over the first few) where they match best.
double BestMatchError(const std::vector<std::int16_t>& capture, const std::vector<double>& expected)
{
    double best = 1e9;
    for (std::size_t start = 0; start < 64 && 2 * start + expected.size() <= capture.size(); ++start) {
        double worst = 0;
        for (std::size_t i = 0; i < expected.size() && worst < best; ++i)
            worst = std::max(worst, std::abs(capture[2 * start + i] - expected[i]));
        best = std::min(best, worst);
    }
    return best;
}

} // namespace

TEST_F(SoundDeviceTest, SoundFilesPlayTheirDecodedSamplesAtTheirVolumeAndPan)
{
    // The PCM file's data is its own reference; the others are the reference tools' decodes,
    // cut to the length the file announces.
    struct Case {
        const char* file;
        const char* decoded;
        int         channels, rate;
        LONG        volume, pan;
    };
    const Case cases[] = {
        {"tone.wav", nullptr, 1, 8000, 0, 0},
        {"tone-ima.wav", "tone-ima.raw", 1, 8000, -602, 0},
        {"tone-ulaw.wav", "tone-ulaw.raw", 1, 8000, 0, 2000},
        {"tone-alaw.wav", "tone-alaw.raw", 1, 8000, -300, -1500},
        {"stereo-ms.wav", "stereo-ms.raw", 2, 8000, 0, 0},
        {"stereo.ogg", "stereo-ogg.raw", 2, 22050, -602, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Put(std::string("Data/") + c.file, Fixture(c.file));
        CSoundBuffer* sound = Make();
        ASSERT_TRUE(sound->Load(c.file, false, false, 0));
        EXPECT_TRUE(sound->IsLoaded());
        EXPECT_EQ(sound->GetFrequency(), static_cast<DWORD>(c.rate));
        EXPECT_EQ((sound->GetFlags() & CSoundBuffer::kStereo) != 0, c.channels == 2);
        EXPECT_TRUE(sound->GetFlags() & CSoundBuffer::kSixteenBit);
        sound->SetVolumeLevel(c.volume);
        sound->SetPan(c.pan);

        const std::string reference = c.decoded ? Fixture(c.decoded) : FixtureFrom(c.file, "data").substr(8);
        ASSERT_GE(reference.size(), static_cast<std::size_t>(sound->GetDataSize()));
        const AudioChannelGains pan = AudioPanGains(c.pan);
        const std::vector<double> expected = Resampled(reference.substr(0, sound->GetDataSize()), c.channels, c.rate,
                                                       AudioGain(c.volume) * pan.left, AudioGain(c.volume) * pan.right);

        HeadlessAudioClearCapture();
        sound->Play(0);
        EXPECT_TRUE(sound->IsPlaying());
        Sleep(300);
        EXPECT_FALSE(sound->IsPlaying());
        EXPECT_LE(BestMatchError(HeadlessAudioCapture(), expected), 3.0);
    }
}

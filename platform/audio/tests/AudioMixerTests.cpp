/*
 * Checks the gain conversions and the mixer through their public calls, without an audio device.
 * Most mixer tests build a voice from constant data, so that the expected output doesn't depend on
 * which frame is read, then pull output with MixFrames and compare samples or byte positions.
 * Output is interleaved: index 2 * i is the left sample of frame i, 2 * i + 1 the right.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/Gain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// `frames` frames of one value per channel, in the layout of `format`.
AudioData Constant(const AudioPcmFormat& format, std::size_t frames, int left, int right)
{
    auto data = std::make_shared<std::vector<std::uint8_t>>();
    for (std::size_t i = 0; i < frames; ++i) {
        for (int channel = 0; channel < format.channels; ++channel) {
            const int value = channel == 0 ? left : right;
            if (format.bits == 8) {
                // 8-bit data is unsigned around 128, so -128 is stored as 0 and 64 as 192.
                data->push_back(static_cast<std::uint8_t>(value + 128));
            } else {
                // Low byte first, the order in which the mixer reads 16-bit samples.
                data->push_back(static_cast<std::uint8_t>(value & 0xFF));
                data->push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
            }
        }
    }
    return data;
}

std::vector<std::int16_t> MixFrames(AudioMixer& mixer, std::size_t frames)
{
    std::vector<std::int16_t> out(frames * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(AudioGain, AttenuationsAndPansBecomeFactors)
{
    struct Case {
        long  level;
        float gain;
    };
    // The last two levels lie outside the range and are clamped, to silence and to full volume.
    for (const Case& c : {Case{0, 1.0f}, Case{-602, 0.5f}, Case{-2000, 0.1f}, Case{-6000, 0.001f},
                          Case{-10000, 0.0f}, Case{-20000, 0.0f}, Case{500, 1.0f}})
        EXPECT_NEAR(AudioGain(c.level), c.gain, 0.001f) << c.level;

    struct PanCase {
        long  pan;
        float left;
        float right;
    };
    // A pan attenuates only the far channel: 2000 leaves the right at 1 and takes the left down by
    // 20 dB, to 0.1.
    for (const PanCase& c : {PanCase{0, 1, 1}, PanCase{2000, 0.1f, 1}, PanCase{-602, 1, 0.5f},
                             PanCase{10000, 0, 1}, PanCase{-10000, 1, 0}, PanCase{30000, 0, 1}}) {
        const AudioChannelGains gains = AudioPanGains(c.pan);
        EXPECT_NEAR(gains.left, c.left, 0.001f) << c.pan;
        EXPECT_NEAR(gains.right, c.right, 0.001f) << c.pan;
    }
}

TEST(AudioMixer, EveryFormatPlaysAtItsVolumeAndPan)
{
    struct Case {
        AudioPcmFormat format;
        int            left, right;     // data values
        long           volume, pan;
        int            outLeft, outRight;
    };
    // Mono rows ignore the right data value and feed both outputs from the left one. In the 8-bit
    // rows, 64 is read as 64 / 128 = 0.5 and comes out as 0.5 * 32768 = 16384.
    const Case cases[] = {
        {{44100, 1, 16}, 8000, 0, 0, 0, 8000, 8000},
        {{44100, 2, 16}, 8000, -4000, 0, 0, 8000, -4000},
        {{44100, 1, 16}, 8000, 0, -602, 0, 4000, 4000},
        {{44100, 1, 16}, 8000, 0, 0, 2000, 800, 8000},
        {{44100, 2, 16}, 8000, 8000, 0, -10000, 8000, 0},
        {{44100, 1, 16}, 8000, 0, -10000, 0, 0, 0},
        {{44100, 1, 8}, 64, 0, 0, 0, 16384, 16384},
        {{44100, 2, 8}, -128, 32, 0, 0, -32768, 8192},
    };
    for (const Case& c : cases) {
        AudioMixer mixer;
        const AudioVoiceId voice = mixer.CreateVoice(Constant(c.format, 64, c.left, c.right), c.format);
        mixer.SetVolume(voice, c.volume);
        mixer.SetPan(voice, c.pan);
        mixer.Play(voice, false);
        const auto out = MixFrames(mixer, 8);
        SCOPED_TRACE(testing::Message() << c.format.channels << " channels, " << c.format.bits << " bits, volume "
                                        << c.volume << ", pan " << c.pan);
        // Indexes 10 and 11 are the two channels of frame 5. The tolerance covers rounded gains:
        // -602 is slightly more than one half.
        EXPECT_NEAR(out[10], c.outLeft, 3);
        EXPECT_NEAR(out[11], c.outRight, 3);
    }
}

TEST(AudioMixer, FullVolumeKeepsEverySampleBitForBit)
{
    const AudioPcmFormat format{44100, 1, 16};
    // Includes both ends of the 16-bit range, where the final clamp must not change a value that
    // already fits.
    for (const int value : {1, 16368, 16369, 16385, 30001, 32767, -1, -16385, -32767, -32768}) {
        AudioMixer mixer;
        const AudioVoiceId voice = mixer.CreateVoice(Constant(format, 16, value, 0), format);
        mixer.Play(voice, true);
        const auto out = MixFrames(mixer, 4);
        EXPECT_EQ(out[2], value);
        EXPECT_EQ(out[3], value);
    }
}

TEST(AudioMixer, VoicesAddUpUnderTheMasterVolumeAndClip)
{
    const AudioPcmFormat format{44100, 1, 16};
    AudioMixer mixer;
    const AudioVoiceId a = mixer.CreateVoice(Constant(format, 16, 20000, 0), format);
    const AudioVoiceId b = mixer.CreateVoice(Constant(format, 16, 20000, 0), format);
    mixer.Play(a, true);
    mixer.Play(b, true);
    // The sum is 40000, clipped to the largest 16-bit value.
    EXPECT_EQ(MixFrames(mixer, 4)[0], 32767);
    mixer.SetMasterVolume(-602);
    // The master volume halves the sum of 40000 before clipping; applied after it, the result
    // would be about 16384.
    EXPECT_NEAR(MixFrames(mixer, 4)[0], 20000, 10);
}

TEST(AudioMixer, SlowerDataIsInterpolatedAndLastsLonger)
{
    const AudioPcmFormat format{22050, 1, 16};
    // The bytes are little-endian: 0x2710 is 10000.
    auto data = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0, 0, 0x10, 0x27});  // 0, 10000
    AudioMixer mixer;
    const AudioVoiceId voice = mixer.CreateVoice(data, format);
    mixer.Play(voice, false);
    // At half the output rate each output frame moves half a data frame, so the positions read are
    // 0, 0.5, 1 and 1.5; the fifth step finds position 2, the end.
    const auto out = MixFrames(mixer, 6);
    EXPECT_EQ(out[0], 0);
    EXPECT_NEAR(out[2], 5000, 1);     // halfway between the two frames
    EXPECT_EQ(out[4], 10000);
    EXPECT_EQ(out[6], 10000);         // the last frame holds instead of wrapping
    EXPECT_EQ(out[8], 0);             // then the voice has ended
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.Position(voice), 0u);
}

TEST(AudioMixer, PositionsWrapWhenLoopingAndStopAtTheEndOtherwise)
{
    const AudioPcmFormat format{44100, 2, 16};
    AudioMixer mixer;
    const AudioVoiceId looping = mixer.CreateVoice(Constant(format, 100, 1, 1), format);
    const AudioVoiceId once = mixer.CreateVoice(Constant(format, 100, 1, 1), format);
    mixer.Play(looping, true);
    mixer.Play(once, false);
    MixFrames(mixer, 60);
    // 60 frames of 4 bytes.
    EXPECT_EQ(mixer.Position(looping), 240u);
    EXPECT_EQ(mixer.Position(once), 240u);
    MixFrames(mixer, 190);
    // 250 modulo 100 leaves frame 50, and 50 * 4 is 200.
    EXPECT_EQ(mixer.Position(looping), 200u);   // 250 frames into a 100-frame loop
    EXPECT_TRUE(mixer.IsLooping(looping));
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_EQ(mixer.Position(once), 0u);

    mixer.SetPosition(looping, 399);   // rounded down to its frame
    EXPECT_EQ(mixer.Position(looping), 396u);
    mixer.SetPosition(looping, 400);   // past the end
    EXPECT_EQ(mixer.Position(looping), 0u);
}

TEST(AudioMixer, SilentVoicesStillMove)
{
    const AudioPcmFormat format{44100, 1, 16};
    AudioMixer mixer;
    const AudioVoiceId voice = mixer.CreateVoice(Constant(format, 100, 1000, 0), format);
    // Silence makes both gains 0, so MixVoice moves the position by arithmetic without reading
    // samples; the results must match those of an audible voice.
    mixer.SetVolume(voice, kAudioSilence);
    mixer.Play(voice, false);
    MixFrames(mixer, 30);
    EXPECT_EQ(mixer.Position(voice), 60u);
    // 130 frames in all, past the 100 in the data, so the silent path must also stop the voice.
    MixFrames(mixer, 100);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(AudioMixer, RefusesBadFormatsAndIgnoresUnknownVoices)
{
    AudioMixer mixer;
    auto data = std::make_shared<std::vector<std::uint8_t>>(8);
    // Each format breaks a single rule: channel count, sample size, lowest rate, highest rate.
    for (const AudioPcmFormat& bad : {AudioPcmFormat{44100, 3, 16}, AudioPcmFormat{44100, 1, 24},
                                      AudioPcmFormat{50, 1, 16}, AudioPcmFormat{400000, 1, 8}})
        EXPECT_EQ(mixer.CreateVoice(data, bad), 0);
    EXPECT_EQ(mixer.CreateVoice(nullptr, AudioPcmFormat{}), 0);

    // The same data with a valid format is accepted, so the refusals above came from the formats
    // alone.
    const AudioVoiceId voice = mixer.CreateVoice(data, AudioPcmFormat{});
    mixer.DestroyVoice(voice);
    // The id is no longer in the map, so Play finds no voice and changes nothing.
    mixer.Play(voice, true);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.Position(voice), 0u);
}

}  // namespace

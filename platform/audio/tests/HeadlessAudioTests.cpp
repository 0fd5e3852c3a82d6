#include "platform/audio/headless/HeadlessAudio.h"

#include "platform/audio/AudioOutput.h"
#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(HeadlessAudio, TheCaptureFollowsTheVirtualClock)
{
    AudioMixer* output = AudioOutput();
    ASSERT_NE(output, nullptr);
    const AudioPcmFormat format{22050, 1, 16};
    auto data = std::make_shared<std::vector<std::uint8_t>>(22050 * 2);
    for (std::size_t i = 0; i < data->size(); i += 2)
        (*data)[i + 1] = 0x10;   // 4096
    const AudioVoiceId voice = output->CreateVoice(data, format);
    HeadlessAudioClearCapture();
    output->SetPan(voice, -2000);
    output->Play(voice, false);
    EXPECT_TRUE(HeadlessAudioCapture().empty());

    Sleep(100);
    const auto capture = HeadlessAudioCapture();
    ASSERT_EQ(capture.size(), 4410u * 2);
    EXPECT_EQ(capture[1000], 4096);
    EXPECT_NEAR(capture[1001], 410, 1);
    EXPECT_EQ(AudioOutput()->Position(voice), 2205u * 2);

    Sleep(1000);   // past the end of the one-second sound
    EXPECT_FALSE(AudioOutput()->IsPlaying(voice));
    EXPECT_EQ(HeadlessAudioCapture().back(), 0);
    AudioOutput()->DestroyVoice(voice);
}

// Made before the sound output, so destroyed after it at exit; it waits on the clock then, as
// the screen does when it flips its last frames.
struct SWaitsAtExit {
    ~SWaitsAtExit()
    {
        Sleep(100);
        HeadlessAudioCapture();
    }
};

TEST(HeadlessAudio, WaitingInAnotherStaticsDestructorAtExitStillMixes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, whose output starts after the static below
    EXPECT_EXIT(
        {
            static SWaitsAtExit waits;
            ASSERT_NE(AudioOutput(), nullptr);
            Sleep(100);
            EXPECT_FALSE(HeadlessAudioCapture().empty());
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace

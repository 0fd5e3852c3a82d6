#include "platform/audio/internal/AudioDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// The SDL driver on SDL's dummy device, which needs no sound card: the device pulls frames
// from the mixer on its own thread, so a playing voice moves on.
TEST(SdlAudio, TheDevicePullsFromTheMixer)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Kept to the end of the process, as the device is.
    static auto* const mixer = new AudioMixer;
    ASSERT_TRUE(audioSdlDriver().Open(*mixer));
    const AudioVoiceId voice =
        mixer->CreateVoice(std::make_shared<std::vector<std::uint8_t>>(44100 * 2), AudioPcmFormat{44100, 1, 16});
    mixer->Play(voice, true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (mixer->Position(voice) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(mixer->Position(voice), 0u);
    mixer->DestroyVoice(voice);
}

}  // namespace

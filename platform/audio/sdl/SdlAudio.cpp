/*
 * Plays the mixer on an SDL audio device that sets the pace itself: once Open has started it, SDL
 * calls Fill on its audio thread whenever it needs more samples, and Fill passes the request on to
 * Mix.
 */
#include "platform/audio/internal/AudioDriver.h"

#include <SDL.h>

namespace {

class SdlAudio final : public audioDriver {
public:
    bool Open(AudioMixer& mixer) override
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            SDL_Log("SDL audio: %s", SDL_GetError());
            return false;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = AudioMixer::kRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = AudioMixer::kChannels;
        wanted.samples = 1024;
        wanted.callback = &SdlAudio::Fill;
        // The callback keeps this pointer, so the mixer must outlive the device.
        wanted.userdata = &mixer;
        // No changes allowed: SDL converts to whatever the card wants.
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device == 0) {
            SDL_Log("SDL audio device: %s", SDL_GetError());
            return false;
        }
        // SDL opens devices paused; without this call Fill would never run.
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

    void CatchUp() override {}

private:
    static void Fill(void* mixer, Uint8* stream, int bytes)
    {
        // 4096 bytes make 1024 frames of two 16-bit samples.
        const auto frames = static_cast<std::size_t>(bytes) / (sizeof(std::int16_t) * AudioMixer::kChannels);
        static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<std::int16_t*>(stream), frames);
    }
};

}  // namespace

audioDriver& audioSdlDriver()
{
    static SdlAudio driver;
    return driver;
}

// A car's "vehAudio" tune file from the input: the car is built with it (the engine layers'
// "Range%d" blocks, "Wheels", "Horn", "GearShift", "WindNoise" and the rest), then revs and
// turns at full throttle for 60 physics frames; after each its sound runs 10 frames with the
// horn held through the headless mixer (600 sound frames, within the fuzzer's time per input).
// Its sound levels must stay finite.
// Inputs up to 16 KiB: a file of some hundred fields.

#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/fuzz/FuzzGameCar.h"
#include "racing/vlgame/services/AudioManager.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string tune = "type: a\nvehAudio {\n" + std::string(reinterpret_cast<const char*>(data), size) + "\n}\n";
    vlAudioManager::Create(true);
    DriveFuzzGameCar({{"tune/vehicle/fuzz.vehAudio", tune}}, 60, [](vlCar& car) {
        vlCarAudio* audio = car.GetCarAudio();
        if (!audio)
            return;
        audio->HornButton(true);
        for (int frame = 0; frame < 10; ++frame) {
            audio->Update();
            vlAudioManager::GetInstance()->sndSystem::Update();
            if (!std::isfinite(audio->GetLevel()) || !std::isfinite(audio->GetStress()))
                std::abort();
        }
    });
    vlAudioManager::Destroy();
    return 0;
}

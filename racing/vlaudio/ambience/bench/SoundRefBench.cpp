// The city's sound references, updated once a frame: 500 areas of 4 spheres each, spread over
// 2 km with the listener among them, as a city level holds them. Each area is a looped ambience,
// so every unheard area waits to start and is tested for hearing every frame (the heaviest case):
// ours runs the list's frame update (the areas' states, hearing tests over the spheres, the heard
// areas' starts and gains). Against a loop over a flat array that takes the gain of every sphere
// of every area with its square root. Both sides set the frame's listener the same way.

#include "racing/vlaudio/ambience/SoundRef.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"

#include "platform/win32/Backend.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int   kAreas = 500;
constexpr int   kSpheres = 4;
constexpr float kCitySize = 2000.0f;

using Spheres = std::array<vlSoundFxAreaControl::Sphere, kSpheres>;

// The city: a scratch folder with one "sndDat" file, the sound system and the 500 references
// read from their level blocks; the same spheres copied flat for the reference loop.
struct City {
    City()
    {
        SelectBackend("headless");
        std::filesystem::create_directories("bench_soundrefs/city");
        std::ofstream("bench_soundrefs/city/amb.sndDat") << "MaxSounds 1 NumSounds 1 Sound1 amb:water Looped 4 "
                                                            "InRadius 10 OutRadius 40 InRadius2 5 OutRadius2 30 "
                                                            "InRadius3 5 OutRadius3 30 InRadius4 20 OutRadius4 80\n";
        datAssetManager::SetBasePath("bench_soundrefs/");
        system = std::make_unique<sndSystem>(true, false, 0);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> place(0.0f, kCitySize), near(-60.0f, 60.0f);
        std::string blocks;
        for (int i = 0; i < kAreas; ++i) {
            const float x = place(random), z = place(random);
            blocks += "sound_ref amb { numBounds: 4";
            for (int s = 0; s < kSpheres; ++s)
                blocks += " bounds: " + std::to_string(x + near(random)) + " 0 " + std::to_string(z + near(random)) + " 0";
            blocks += " }\n";
        }
        Stream* stream = Stream::OpenMemory(blocks.data(), static_cast<int>(blocks.size()), false);
        datAsciiTokenizer tokens("bench", stream);
        refs.Load(tokens, "city", kAreas);
        stream->Close();
        for (int i = 0; i < refs.GetCount(); ++i) {
            const vlSoundFxAreaControl& control = refs.GetRef(i).GetArea()->GetControl();
            Spheres spheres;
            for (int s = 0; s < kSpheres; ++s)
                spheres[static_cast<std::size_t>(s)] = control.GetSphere(s);
            flat.push_back(spheres);
        }
        gains.resize(flat.size());
    }
    ~City()
    {
        refs = vlSoundRefList();
        system.reset();
        datAssetManager::SetBasePath("");
        std::filesystem::remove_all("bench_soundrefs");
    }
    static City& Get()
    {
        static City city;
        return city;
    }

    datAssetManagerTree        assets;
    std::unique_ptr<sndSystem> system;
    vlSoundRefList             refs;
    std::vector<Spheres>       flat;
    std::vector<float>         gains;
};

// The listener for this frame, at a point the compiler cannot see. The last frame's commands
// are handed to the back end first, as the game's frame does, so the command list never fills
// (a full list warns on the console every frame, which would swamp both sides' timings).
Vector3 Listen(int frame)
{
    sndSystem::GetInstance()->Queue().Pump();
    float x = kCitySize * 0.5f + static_cast<float>(frame % 64), z = kCitySize * 0.5f;
    bench::Hide(x);
    bench::Hide(z);
    const Vector3 matrix[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {x, 0, z}};
    sndEndListenerFrame();
    sndSetListener(matrix, nullptr, true);
    return matrix[3];
}

// Each area's gain as the best of its spheres, every sphere's distance by its square root.
[[gnu::noinline]] void GainsWithEverySquareRoot(const std::vector<Spheres>& areas, const Vector3& at, float* gains)
{
    for (std::size_t a = 0; a < areas.size(); ++a) {
        float gain = 0.0f;
        for (const vlSoundFxAreaControl::Sphere& sphere : areas[a]) {
            const float dx = at.x - sphere.centre.x, dy = at.y - sphere.centre.y + 1.0f, dz = at.z - sphere.centre.z;
            const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
            const float span = sphere.outer - sphere.inner;
            const float g = d >= sphere.outer ? 0.0f : span > 0.0f ? std::fmin(1.0f, 1.0f - (d - sphere.inner) / span) : 1.0f;
            gain = std::fmax(gain, g);
        }
        gains[a] = gain;
    }
}

void BM_SoundRefUpdateAll_500Areas_Ours(benchmark::State& state)
{
    City& city = City::Get();
    int frame = 0;
    for (auto _ : state) {
        Listen(frame++);
        city.refs.UpdateAll();
        benchmark::ClobberMemory();
    }
}

void BM_SoundRefUpdateAll_500Areas_EverySquareRoot(benchmark::State& state)
{
    City& city = City::Get();
    int frame = 0;
    for (auto _ : state) {
        const Vector3 at = Listen(frame++);
        GainsWithEverySquareRoot(city.flat, at, city.gains.data());
        benchmark::ClobberMemory();
    }
}

// Registered in alternating order; run with --benchmark_enable_random_interleaving=true and
// repetitions to alternate them.
BENCHMARK(BM_SoundRefUpdateAll_500Areas_Ours);
BENCHMARK(BM_SoundRefUpdateAll_500Areas_EverySquareRoot);

}  // namespace

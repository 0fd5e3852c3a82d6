// One race frame of the game audio manager on the headless back end, against the frame's
// 1/60 s: the eleven groups mixed, 19 cars moving with 64 looping 3-D voices among them (their
// engines and impacts), the nearby-car count over the 18 other cars, reverb requests from
// several sources arbitrated, a music track streaming from the stream archive, the race speech's
// timers and the crowd following the player's speed. Counter share_of_frame: the frame's time
// over 1/60 s; voices_playing and music_playing show what the frames drove. The mixing of the
// sound itself is the sound library's benchmark.

#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/tests/ZipTestSupport.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"
#include "racing/zel/src/snd_control/tests/BankFiles.h"

#include "platform/miles/tests/Mp3Tone.h"
#include "platform/win32/Backend.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int   kCars = 19;
constexpr int   kVoices = 64;
constexpr float kFrame = 1.0f / 60.0f;

// The race: banks, stream archive and playlists in a scratch folder, the manager with its race
// loaded and reset, and the cars' voices playing.
struct Race {
    Race()
    {
        SelectBackend("headless");
        const std::filesystem::path folder = "bench_audiomgr";
        std::filesystem::create_directories(folder / "tune/audio/playlist");
        TestBankFile engine;
        engine.loop = true;
        engine.Write(folder, "cars", "TD_FILE 2.0\nNUMPROG 1\nPROGRAM cars NUMSPLIT 1\nengine 60 0 1\n");
        const auto tone = EncodeMp3Tone(440, 30.0);
        std::ofstream(folder / "streams_pc.dat", std::ios::binary)
            << StoredZipOnSectors({{"music/m0.mp3", std::string(tone.begin(), tone.end())}});
        const std::string city = vlNameOf(vlCityNames, kCityTestPhysics);
        std::ofstream(folder / "tune/audio/playlist" / (city + "_cruise_music.play")) << "num_songs: 1\nmusic/m0\n";
        datAssetManager::SetBasePath((folder.string() + "/").c_str());

        vlConfig::Reset();
        VLCONFIG.mRaceConfig.mCity = VLCONFIG.mLoadedRaceConfig.mCity = kCityTestPhysics;
        VLCONFIG.mLoadedRaceConfig.mRaceType = kRaceFindHook;
        datClock::SetFixedFrameTime(kFrame);
        vlAudioManager::Create(true);
        vlAudioManager& audio = *vlAudioManager::GetInstance();
        audio.BankMgr().LoadBank("cars", 0, false, false);
        audio.CreateCityWalla();
        audio.CreateRaceStreamBank();
        audio.OnRaceLoaded();
        audio.ResetForRace(false);

        const vlAudioManager::Group groups[] = {vlAudioManager::kPlayerCarGroup, vlAudioManager::kOpponentCarGroup,
                                                vlAudioManager::kTrafficGroup, vlAudioManager::kCarImpactsGroup};
        for (int i = 0; i < kVoices; ++i) {
            auto voice = std::make_unique<sndControl3D>();
            voice->SetVolumeGroup(audio.GetGroup(groups[i % 4]));
            voice->AttachByName("cars:engine");
            voice->Play();
            voices.push_back(std::move(voice));
        }
        for (int i = 0; i < kCars; ++i)
            positions[i] = {static_cast<float>(i) * 3.0f, 0.0f, static_cast<float>(i % 5) * 6.0f};   // all in hearing

    }
    ~Race()
    {
        voices.clear();
        vlAudioManager::GetInstance()->UnloadRace();
        vlAudioManager::Destroy();
        datClock::SetVariableFrameTime();
        datAssetManager::SetBasePath("");
        std::filesystem::remove_all("bench_audiomgr");
    }
    // The cars move on; the listener sits on the player's car (car 0).
    void Frame(float speed)
    {
        vlAudioManager& audio = *vlAudioManager::GetInstance();
        for (Vector3& at : positions)
            at.z += speed * kFrame;
        for (int i = 0; i < kVoices; ++i)
            voices[static_cast<std::size_t>(i)]->SetPosition(positions[i % kCars]);
        const Vector3 matrix[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, positions[0]};
        sndEndListenerFrame();
        sndSetListener(matrix, nullptr, false);
        float local[3] = {positions[0].x, positions[0].y, positions[0].z};
        float others[3 * (kCars - 1)];
        for (int i = 1; i < kCars; ++i) {
            others[3 * (i - 1)] = positions[i].x;
            others[3 * (i - 1) + 1] = positions[i].y;
            others[3 * (i - 1) + 2] = positions[i].z;
        }
        audio.SetNearbyCars(local, others, kCars - 1);
        audio.SetCarAudioState(true, false);
        audio.RequestReverb(1.0f, 0.35f, 5, -1, -1);   // a siren far off
        audio.RequestReverb(1.5f, 0.5f, 6, 2, -1);     // a nearer one
        if (vlCityWalla* walla = audio.GetCityWalla())
            walla->Update({0.0f, 0.0f, speed}, -1, kFrame);
        datClock::Update();
        audio.Update();
    }

    datAssetManagerTree                         assets;
    std::vector<std::unique_ptr<sndControl3D>> voices;
    Vector3                                     positions[kCars];
};

void BM_AudioManagerRaceFrame(benchmark::State& state)
{
    Race   race;   // torn down here, while the sound system it stops still exists
    double seconds = 0.0;
    float  speed = 30.0f;
    for (auto _ : state) {
        bench::Hide(speed);
        const auto start = std::chrono::steady_clock::now();
        race.Frame(speed);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::ClobberMemory();
    }
    state.counters["share_of_frame"] = seconds / static_cast<double>(state.iterations()) * 60.0;
    // What the frames drove: the voices and the music track playing.
    int playing = 0;
    for (const auto& voice : race.voices)
        playing += voice->IsPlaying();
    const sndControl* music = vlAudioManager::GetInstance()->GetMusic()->GetTrackControl();
    state.counters["voices_playing"] = playing;
    state.counters["music_playing"] = music && music->IsPlaying();
}
BENCHMARK(BM_AudioManagerRaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// The mixer's share of one core: 32 playing voices mixed for 10 s of output, in the device's
// usual 1024-frame pieces. The voices are a spread of the formats the games play (8- and
// 16-bit, mono and stereo, 11025 to 44100 frames per second), audible, panned and looping. The
// share counts the CPU time of the mixing thread, so that time the machine gives to other
// processes does not count as the mixer's.

#include "platform/audio/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <random>

namespace {

constexpr int    kVoices = 32;
constexpr double kSeconds = 10;
constexpr std::size_t kPiece = 1024;

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_Mix32VoicesFor10Seconds(benchmark::State& state)
{
    const AudioPcmFormat formats[] = {{22050, 1, 16}, {44100, 2, 16}, {11025, 1, 8}, {22050, 2, 8}};
    std::mt19937 random(7);
    AudioMixer mixer;
    for (int i = 0; i < kVoices; ++i) {
        const AudioPcmFormat& format = formats[i % 4];
        auto data = std::make_shared<std::vector<std::uint8_t>>(format.rate * format.FrameBytes());
        for (auto& byte : *data)
            byte = static_cast<std::uint8_t>(random());
        benchmark::DoNotOptimize(data->data());
        benchmark::ClobberMemory();
        const AudioVoiceId voice = mixer.CreateVoice(data, format);
        mixer.SetVolume(voice, -100 * (i % 8));
        mixer.SetPan(voice, -3000 + 200 * i);
        mixer.Play(voice, true);
    }
    std::vector<std::int16_t> out(kPiece * AudioMixer::kChannels);
    const auto pieces = static_cast<std::size_t>(kSeconds * AudioMixer::kRate / kPiece);

    double busy = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        for (std::size_t i = 0; i < pieces; ++i) {
            mixer.Mix(out.data(), kPiece);
            benchmark::DoNotOptimize(out.data());
        }
        busy += ThreadSeconds() - start;
    }
    state.counters["share_of_one_core"] = busy / (kSeconds * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Mix32VoicesFor10Seconds)->Unit(benchmark::kMillisecond);

}  // namespace

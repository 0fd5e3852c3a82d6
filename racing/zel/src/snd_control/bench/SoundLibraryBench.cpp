// The sound library's costs, on the headless output (mixing on this thread as its virtual
// clock moves):
// - 64 looping sound-effect voices, 2 MP3 streams (decoded as they play) and a song for 10 s
//   of sound, stepped in frames of 1/60 s with the streams serviced every frame, against
//   OpenAL Soft mixing the same sounds into a loopback device (its streams handed over
//   already decoded). Counter seconds_per_10s: the wall time for the 10 s of sound.
// - Decoding a 2-second MP3 stream as a Miles stream (through the file callbacks into its ring)
//   against a plain mpg123_read loop over the same bytes.
// - One full command list (1024 words) run by the back end; counter share_of_frame is its time
//   over 1/60 s.

#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/snd_control/SoundSystem.h"

#include "platform/directmusic/DirectMusic.h"
#include "platform/directmusic/tests/SgtTone.h"
#include "platform/miles/Miles.h"
#include "platform/miles/tests/Mp3Tone.h"
#include "platform/win32/Backend.h"
#include "platform/win32/system/Clock.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kFrames = 600;   // 10 s at 60 frames a second
constexpr int kVoices = 64;

// MP3 files the Miles callbacks read from memory; the handle is an index + 1.
struct MemoryFile {
    // Null marks a free entry: OpenFile claims the first one it finds and CloseFile resets it.
    const std::vector<std::uint8_t>* bytes = nullptr;
    std::int32_t                     position = 0;
};
// Open entries of g_files point at this vector, so it must not be replaced while a stream is open.
std::vector<std::uint8_t> g_mp3;
MemoryFile                g_files[4];

// The path is ignored: "a.mp3" and "b.mp3" read the same bytes, each through its own entry and
// position. Handles run from 1 to 4, so 0 is not a valid one, and the call returns 0 when all four
// entries are taken.
std::uint32_t OpenFile(const char*, std::uintptr_t* handle)
{
    for (int i = 0; i < 4; ++i)
        if (!g_files[i].bytes) {
            g_files[i] = {&g_mp3, 0};
            *handle = static_cast<std::uintptr_t>(i + 1);
            return 1;
        }
    return 0;
}
void CloseFile(std::uintptr_t handle) { g_files[handle - 1] = {}; }
std::int32_t SeekFile(std::uintptr_t handle, std::int32_t offset, std::uint32_t kind)
{
    MemoryFile& file = g_files[handle - 1];
    const auto size = static_cast<std::int32_t>(file.bytes->size());
    // A kind other than current or end counts from the start. The result is clamped to the file:
    // in a file of 1000 bytes, end plus 50 gives 1000.
    const std::int32_t base = kind == AIL_FILE_SEEK_CURRENT ? file.position : kind == AIL_FILE_SEEK_END ? size : 0;
    file.position = std::clamp(base + offset, 0, size);
    return file.position;
}
std::uint32_t ReadFile(std::uintptr_t handle, void* buffer, std::uint32_t bytes)
{
    MemoryFile& file = g_files[handle - 1];
    // A read near the end is cut short: at position 900 of 1000, a request for 400 bytes returns
    // 100. SeekFile keeps the position within the size, so the subtraction cannot wrap.
    const auto count = std::min<std::uint32_t>(bytes, static_cast<std::uint32_t>(file.bytes->size() - file.position));
    std::memcpy(buffer, file.bytes->data() + file.position, count);
    file.position += static_cast<std::int32_t>(count);
    return count;
}

const std::vector<std::uint8_t>& Mp3(double seconds)
{
    // The first call decides the length; later calls get the same bytes whatever `seconds` says.
    // The callers all pass 11.0, which outlasts the 10 s that are mixed.
    if (g_mp3.empty())
        g_mp3 = EncodeMp3Tone(440, seconds);
    return g_mp3;
}

std::vector<std::int16_t> Tone(int frames)
{
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames));
    // A 440 Hz sine at 44100 Hz. The callers ask for 44100 frames, which hold exactly 440 periods,
    // so the loop has no click at its seam.
    for (int i = 0; i < frames; ++i)
        pcm[i] = static_cast<std::int16_t>(4000 * std::sin(2 * M_PI * 440 * i / 44100.0));
    return pcm;
}

std::vector<std::int16_t> DecodeMp3(const std::vector<std::uint8_t>& mp3, long& rate, int& channels)
{
    mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
    mpg123_open_feed(decoder);
    mpg123_feed(decoder, mp3.data(), mp3.size());
    int encoding = 0;
    // Reads up to the first frame header, so rate and channel count are known before any samples
    // are taken.
    mpg123_getformat(decoder, &rate, &channels, &encoding);
    std::vector<std::int16_t> pcm;
    std::int16_t buffer[4096];
    for (;;) {
        size_t done = 0;
        const int result = mpg123_read(decoder, buffer, sizeof buffer, &done);
        // `done` counts bytes, hence the halving. The samples are appended before the result is
        // tested, because the read that ends the loop may still have delivered some.
        pcm.insert(pcm.end(), buffer, buffer + done / 2);
        // A new format is a notice and decoding goes on. Once the fed bytes are used up, mpg123
        // asks for more input, and that ends the loop.
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
            break;
    }
    mpg123_delete(decoder);
    return pcm;
}

void StartMiles()
{
    // A function-local static, so the start-up runs once however many benchmarks are selected and
    // whichever comes first. The back end is chosen before Miles starts, and the file callbacks
    // are set before a stream is opened.
    static const bool started = [] {
        SelectBackend("headless");
        mpg123_init();
        AIL_quick_startup(1, 0, 44100, 16, 2);
        AIL_set_file_callbacks(OpenFile, CloseFile, SeekFile, ReadFile);
        CoInitialize(nullptr);
        return true;
    }();
    benchmark::DoNotOptimize(started);
}

void BM_MixVoicesStreamsAndSongFor10s_Ours(benchmark::State& state)
{
    StartMiles();
    Mp3(11.0);
    HDIGDRIVER digital = 0;
    AIL_quick_handles(&digital, nullptr, nullptr);
    const std::vector<std::int16_t> tone = Tone(44100);
    std::vector<HSAMPLE> samples;
    for (int i = 0; i < kVoices; ++i) {
        const HSAMPLE sample = AIL_allocate_sample_handle(digital);
        AIL_init_sample(sample);
        AIL_set_sample_type(sample, DIG_F_MONO_16, 0);
        // Miles plays from this memory and takes the length in bytes, so `tone` has to live until
        // the samples are released at the end.
        AIL_set_sample_address(sample, tone.data(), static_cast<std::uint32_t>(tone.size() * 2));
        // A count of 0 loops without end, so the voices keep sounding through all iterations.
        AIL_set_sample_loop_count(sample, 0);
        AIL_set_sample_volume_pan(sample, 0.2f, 0.5f);
        // Rates run from 22050 to 53550 Hz and none equals the 44100 Hz output, so every voice has
        // to be resampled.
        AIL_set_sample_playback_rate(sample, 22050 + 500 * i);
        AIL_start_sample(sample);
        samples.push_back(sample);
    }
    IDirectMusicPerformance8* performance = nullptr;
    CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, 3, IID_IDirectMusicPerformance8,
                     reinterpret_cast<void**>(&performance));
    performance->InitAudio(nullptr, nullptr, nullptr, DMUS_APATH_SHARED_STEREOPLUSREVERB, 128, 0x20, nullptr);
    // Songs come through the loader, from a file.
    const auto bytes = EncodeSongTone(1.0, true);
    std::FILE* out = std::fopen("bench_song.sgt", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    IDirectMusicLoader8* loader = nullptr;
    CoCreateInstance(CLSID_DirectMusicLoader, nullptr, 7, IID_IDirectMusicLoader8, reinterpret_cast<void**>(&loader));
    IDirectMusicSegment8* segment = nullptr;
    loader->SetSearchDirectory(GUID_DirectMusicAllTypes, "", FALSE);
    loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, "bench_song.sgt",
                               reinterpret_cast<void**>(&segment));
    // Puts the segment's instruments into the performance, which must already be initialised;
    // without them the song would have no sounds to play.
    segment->Download(performance);

    double seconds = 0;
    for (auto _ : state) {
        HSTREAM streams[2] = {AIL_open_stream(digital, "a.mp3", 0), AIL_open_stream(digital, "b.mp3", 0)};
        for (HSTREAM stream : streams)
            AIL_start_stream(stream);
        performance->PlaySegmentEx(segment, nullptr, nullptr, 0x280, 0, nullptr, nullptr, nullptr);
        // The counter's clock starts after the streams are opened and started, so their first
        // decoding is left out of seconds_per_10s. The benchmark's own time includes it.
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            // Sleep moves the virtual clock in whole milliseconds: 16 + 17 + 17 is 50 ms for three
            // frames, so 600 frames make exactly 10 s.
            Sleep(frame % 3 == 0 ? 16 : 17);
            for (HSTREAM stream : streams)
                benchmark::DoNotOptimize(AIL_stream_status(stream));
            benchmark::DoNotOptimize(performance->IsPlaying(segment, nullptr));
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Closing gives the two entries of g_files back. Without it the third iteration would find
        // none free.
        for (HSTREAM stream : streams)
            AIL_close_stream(stream);
        // Stops the song, so the next iteration does not start another on top of it.
        performance->StopEx(nullptr, 0, 0);
    }
    state.counters["seconds_per_10s"] = seconds / static_cast<double>(state.iterations());
    for (HSAMPLE sample : samples)
        AIL_release_sample_handle(sample);
    segment->Release();
    loader->Release();
    performance->CloseDown();
    performance->Release();
    std::remove("bench_song.sgt");
}
BENCHMARK(BM_MixVoicesStreamsAndSongFor10s_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MixVoicesStreamsAndSongFor10s_OpenAL(benchmark::State& state)
{
    StartMiles();
    long rate = 0;
    int channels = 0;
    const std::vector<std::int16_t> stream = DecodeMp3(Mp3(11.0), rate, channels);
    // The two stream sources below do not loop, so a short decode would leave them silent for part
    // of the run. The limit counts 16-bit values: 441000 are 10 s of mono.
    if (stream.size() < 10u * 44100) {
        state.SkipWithError("the stream did not decode");
        return;
    }
    const std::vector<std::int16_t> tone = Tone(44100);
    std::vector<std::uint8_t> songPcm;
    AudioPcmFormat songFormat;
    {
        SegmentFile song;
        std::string error;
        const auto bytes = EncodeSongTone(1.0, true);
        song.Read(bytes.data(), bytes.size(), error);
        song.Decode(songPcm, songFormat, error);
    }
    // Loopback rendering is an OpenAL Soft extension, so its functions are looked up at run time
    // and the benchmark is skipped when either is absent.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !render) {
        state.SkipWithError("OpenAL Soft loopback not available");
        return;
    }
    ALCdevice* device = openLoopback(nullptr);
    // The rendered format has to match `out`: interleaved 16-bit stereo at 44100 Hz.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, 44100, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    alcMakeContextCurrent(context);
    ALuint buffers[3];
    alGenBuffers(3, buffers);
    alBufferData(buffers[0], AL_FORMAT_MONO16, tone.data(), static_cast<ALsizei>(tone.size() * 2), 44100);
    alBufferData(buffers[1], channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, stream.data(),
                 static_cast<ALsizei>(stream.size() * 2), static_cast<ALsizei>(rate));
    alBufferData(buffers[2], songFormat.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, songPcm.data(),
                 static_cast<ALsizei>(songPcm.size()), songFormat.rate);
    ALuint sources[kVoices + 3];
    alGenSources(kVoices + 3, sources);
    for (int i = 0; i < kVoices + 3; ++i) {
        // Sources 0 to 63 are the voices on buffer 0, 64 and 65 the streams on buffer 1, and 66
        // the song on buffer 2. Voices and song loop; the streams are long enough not to.
        alSourcei(sources[i], AL_BUFFER, static_cast<ALint>(buffers[i < kVoices ? 0 : i < kVoices + 2 ? 1 : 2]));
        alSourcei(sources[i], AL_LOOPING, i < kVoices || i == kVoices + 2 ? AL_TRUE : AL_FALSE);
        // Relative to the listener and left at the default position, a source sits on the
        // listener, so distance does not lower its gain.
        alSourcei(sources[i], AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(sources[i], AL_GAIN, i < kVoices ? 0.2f : 1.0f);
        // The same rates as the Miles voices, given as a ratio to the buffer's 44100 Hz: 0.5 for
        // voice 0 and about 1.21 for voice 63.
        alSourcef(sources[i], AL_PITCH, i < kVoices ? (22050.0f + 500.0f * i) / 44100.0f : 1.0f);
    }
    // 44100 / 60 is 735 frames for 1/60 s, with two channels each; 600 such blocks are 10 s.
    std::vector<std::int16_t> out(735 * 2);
    double seconds = 0;
    for (auto _ : state) {
        alSourcePlayv(kVoices + 3, sources);
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            // A loopback device advances by what is rendered, so no sleep is needed here.
            render(device, out.data(), 735);
            benchmark::DoNotOptimize(out.data());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Stopped sources start from the beginning at the next play, so each iteration mixes the
        // same 10 s.
        alSourceStopv(kVoices + 3, sources);
    }
    state.counters["seconds_per_10s"] = seconds / static_cast<double>(state.iterations());
    // Sources go first, because a buffer still attached to a source cannot be deleted. The context
    // is made not current before it is destroyed, and the device closes last.
    alDeleteSources(kVoices + 3, sources);
    alDeleteBuffers(3, buffers);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}
BENCHMARK(BM_MixVoicesStreamsAndSongFor10s_OpenAL)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeTwoSecondStream_Miles(benchmark::State& state)
{
    StartMiles();
    Mp3(11.0);
    HDIGDRIVER digital = 0;
    AIL_quick_handles(&digital, nullptr, nullptr);
    for (auto _ : state) {
        // Opening fills the two-second ring: the stream's first two seconds decoded.
        const HSTREAM stream = AIL_open_stream(digital, "a.mp3", 0);
        benchmark::DoNotOptimize(stream);
        // Part of the measured time, and needed to free the file entry: with four entries, a fifth
        // open would fail.
        AIL_close_stream(stream);
    }
}
BENCHMARK(BM_DecodeTwoSecondStream_Miles)->Unit(benchmark::kMicrosecond);

void BM_DecodeTwoSecondStream_RawMpg123(benchmark::State& state)
{
    StartMiles();
    const std::vector<std::uint8_t>& mp3 = Mp3(11.0);
    // 176400 bytes, two seconds of 16-bit mono at 44100 Hz. Decoding stops when they are filled,
    // though the whole 11 s are fed.
    std::vector<std::uint8_t> out(2 * 44100 * 2);
    for (auto _ : state) {
        mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
        mpg123_open_feed(decoder);
        mpg123_feed(decoder, mp3.data(), mp3.size());
        std::size_t at = 0;
        while (at < out.size()) {
            std::size_t done = 0;
            // The size passed is the room left, so `at` cannot run past the buffer. A read that
            // just reports the format adds nothing and the loop goes round again.
            const int result = mpg123_read(decoder, out.data() + at, out.size() - at, &done);
            at += done;
            if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
                break;
        }
        benchmark::DoNotOptimize(out.data());
        mpg123_delete(decoder);
    }
}
BENCHMARK(BM_DecodeTwoSecondStream_RawMpg123)->Unit(benchmark::kMicrosecond);

void BM_FullCommandList(benchmark::State& state)
{
    SelectBackend("headless");
    sndSystem system(true, false, 0);
    sndDriverQueue& queue = system.Queue();
    for (int voice = 0; voice < kVoices; ++voice)
        queue.Queue(sndTypeSfx, sndCmdSfxAllocate, voice, 0, 0);
    // Runs the allocations now, so the timed lists hold nothing but volume commands.
    queue.Pump();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The work is in the condition: commands are queued until Queue returns false because the
        // list is full. Command 130, for example, sets voice 2 to -130. The filling is kept out of
        // the timing.
        for (int i = 0; queue.Queue(sndTypeSfx, sndCmdSfxVolume, i % kVoices, -(i % 5000)); ++i) {
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        queue.Pump();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Mean seconds per list divided by 1/60 s: a list that takes 0.5 ms gives 0.03.
    state.counters["share_of_frame"] = seconds / static_cast<double>(state.iterations()) * 60.0;
}
BENCHMARK(BM_FullCommandList)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "rpg/core/sound/devices/DirectSoundSystem.h"
#include "rpg/core/sound/streams/SoundSource.h"
#include "rpg/core/sound/streams/ThreadedSoundStream.h"

#include "platform/mmtimer/headless/HeadlessTimer.h"
#include "platform/win32/headless/Headless.h"

#include "rpg/core/sound/tests/StreamFixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// The samples the ring holds of 44100 Hz mono 16-bit audio.
constexpr int kRingSamples = 50000;

// The number of leading samples of `heard` that equal `expected` from its start.
std::size_t MatchingPrefix(const std::vector<std::int16_t>& heard, const std::vector<std::int16_t>& expected)
{
    const auto mismatch = std::mismatch(heard.begin(), heard.end(), expected.begin(), expected.end());
    return static_cast<std::size_t>(mismatch.first - heard.begin());
}

// A 44100 Hz mono IMA ADPCM file of 256-byte blocks (505 samples each). Each block starts at its
// own level and steps by one up or down, so no sample is silent and no stretch of one block
// recurs in another.
std::string ImaWave(int blocks)
{
    constexpr int kBlock = 256, kSamplesPerBlock = 505;
    std::string data;
    std::uint32_t random = 12345;
    for (int b = 0; b < blocks; ++b) {
        const std::int16_t level = static_cast<std::int16_t>(1000 + 37 * b);
        data += Samples({level}) + std::string{0, 0};   // first sample, step index 0, reserved
        for (int i = 4; i < kBlock; ++i) {
            char pair = 0;
            for (int half = 0; half < 2; ++half) {
                random = random * 1103515245u + 12345u;
                pair = static_cast<char>(pair | ((random >> 16) & 1 ? 0x1 : 0x9) << (4 * half));   // +1 or -1
            }
            data += pair;
        }
    }
    std::string format = std::string("\x11\x00\x01\x00", 4) + Le32(44100) + Le32(44100 * kBlock / kSamplesPerBlock);
    format += std::string{static_cast<char>(kBlock & 0xFF), static_cast<char>(kBlock >> 8), 4, 0, 2, 0};
    format += std::string{static_cast<char>(kSamplesPerBlock & 0xFF), static_cast<char>(kSamplesPerBlock >> 8)};
    return Riff(Chunk("fmt ", format) + Chunk("fact", Le32(static_cast<std::uint32_t>(blocks * kSamplesPerBlock))) +
                Chunk("data", data));
}

// `samples` repeated to `count` samples.
std::vector<std::int16_t> Repeated(const std::vector<std::int16_t>& samples, std::size_t count)
{
    std::vector<std::int16_t> out;
    while (out.size() < count) out.insert(out.end(), samples.begin(), samples.end());
    out.resize(count);
    return out;
}

} // namespace

TEST_F(StreamTest, AShortStreamPlaysItsDataThenSilenceAndStopsOnceItWasHeard)
{
    // 30000 bytes: 340 ms of audio, the rest of the ring silence.
    const std::vector<std::int16_t> samples = Ramp(15000);
    Put("Data/short.wav", MonoWave(samples));
    CThreadedSoundStream stream;
    ASSERT_TRUE(stream.IsThreaded());
    ASSERT_TRUE(stream.Start("short.wav", 0, false));
    EXPECT_TRUE(stream.IsPlaying());
    EXPECT_FLOAT_EQ(stream.GetDuration(), 30000.0f / 88200.0f);

    const int stoppedAfter = SleepUntil([&] { return !stream.IsPlaying(); }, 2000);
    EXPECT_GE(stoppedAfter, 340);
    EXPECT_LE(stoppedAfter, 400);   // within one refill period of the data's end
    Sleep(200);
    std::vector<std::int16_t> heard = HeardFromFirstSound();
    EXPECT_EQ(MatchingPrefix(heard, samples), samples.size());
    heard.erase(heard.begin(), heard.begin() + static_cast<long>(samples.size()));
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](std::int16_t s) { return s == 0; }));

    // Started again, it plays from the beginning.
    HeadlessAudioClearCapture();
    ASSERT_TRUE(stream.Start("short.wav", 0, false));
    Sleep(400);
    EXPECT_EQ(MatchingPrefix(HeardFromFirstSound(), samples), samples.size());
}

TEST_F(StreamTest, TheRingCarriesTheWholeFileThroughEveryWrap)
{
    struct Case {
        const char* name;
        bool        threaded, loop, update;
        int         samples;
        int         heardMilliseconds;
    };
    const Case cases[] = {
        {"threaded, longer than the ring", true, false, false, 120000, 3000},
        {"threaded, looping", true, true, false, 60000, 3000},
        {"refilled by update", false, false, true, 120000, 3000},
        {"refilled by update, looping", false, true, true, 60000, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetThreaded(c.threaded);
        const std::vector<std::int16_t> samples = Ramp(c.samples);
        Put("Data/ramp.wav", MonoWave(samples));
        HeadlessAudioClearCapture();
        CThreadedSoundStream stream;
        ASSERT_EQ(stream.IsThreaded(), c.threaded);
        ASSERT_TRUE(stream.Start("ramp.wav", 0, c.loop));
        for (int slept = 0; slept < c.heardMilliseconds; slept += 20) {
            Sleep(20);
            if (c.update) stream.Update();
        }
        const std::vector<std::int16_t> heard = HeardFromFirstSound();
        const std::size_t played = c.loop ? heard.size() : samples.size();
        EXPECT_EQ(stream.IsPlaying(), c.loop);
        ASSERT_GE(heard.size(), played);
        EXPECT_EQ(MatchingPrefix(heard, Repeated(samples, played)), played);
        stream.Stop();
        EXPECT_FALSE(stream.IsPlaying());
    }
}

TEST_F(StreamTest, WithoutRefillsTheRingPlaysItsFirstBytesOverAndOver)
{
    SetThreaded(false);
    const std::vector<std::int16_t> samples = Ramp(80000);
    Put("Data/long.wav", MonoWave(samples));
    CThreadedSoundStream stream;
    ASSERT_TRUE(stream.Start("long.wav", 0, false));
    Sleep(2500);
    const std::vector<std::int16_t> ring(samples.begin(), samples.begin() + kRingSamples);
    const std::vector<std::int16_t> heard = HeardFromFirstSound();
    EXPECT_EQ(MatchingPrefix(heard, Repeated(ring, heard.size())), heard.size());
    EXPECT_GT(heard.size(), 2u * kRingSamples);
    EXPECT_TRUE(stream.IsPlaying());
}

TEST_F(StreamTest, AStartOffsetBeginsAtThatByteAndCountsTheRestFromThere)
{
    const std::vector<std::int16_t> samples = Ramp(20000);
    Put("Data/ramp.wav", MonoWave(samples));
    struct Case {
        DWORD offset;
        int   heardSamples;
        int   stopsBy;   // milliseconds
    };
    // 40000 bytes in all; an offset at or past the end plays nothing and stops at the first refill.
    for (const Case& c : {Case{10000, 15000, 400}, Case{39998, 1, 100}, Case{40000, 0, 100}, Case{1000000, 0, 100}}) {
        SCOPED_TRACE(c.offset);
        HeadlessAudioClearCapture();
        CThreadedSoundStream stream;
        ASSERT_TRUE(stream.Start("ramp.wav", c.offset, false));
        EXPECT_LE(SleepUntil([&] { return !stream.IsPlaying(); }, 2000), c.stopsBy);
        const std::vector<std::int16_t> expected(samples.begin() + std::min<std::size_t>(c.offset / 2, samples.size()), samples.end());
        const std::vector<std::int16_t> heard = HeardFromFirstSound();
        EXPECT_EQ(MatchingPrefix(heard, expected), static_cast<std::size_t>(c.heardSamples));
        EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [](std::int16_t s) { return s != 0; }), c.heardSamples);
    }
}

TEST_F(StreamTest, AnAdpcmStreamStartedInsideABlockPlaysFromThatByteToTheEnd)
{
    Put("Data/ima.wav", ImaWave(40));
    std::unique_ptr<CSoundSource> whole(CSoundSource::Open("ima.wav", 0));
    ASSERT_TRUE(whole);
    std::vector<std::int16_t> decoded(whole->GetOutputSize() / 2);
    ASSERT_EQ(whole->Read(decoded.data(), static_cast<int>(decoded.size() * 2)), static_cast<int>(decoded.size() * 2));
    ASSERT_EQ(std::count(decoded.begin(), decoded.end(), 0), 0);
    // Inside the fourth block, and inside the last one.
    for (const DWORD offset : {DWORD{2 * (3 * 505 + 150)}, DWORD{2 * (39 * 505 + 400)}}) {
        SCOPED_TRACE(offset);
        HeadlessAudioClearCapture();
        CThreadedSoundStream stream;
        ASSERT_TRUE(stream.Start("ima.wav", offset, false));
        SleepUntil([&] { return !stream.IsPlaying(); }, 5000);
        ASSERT_FALSE(stream.IsPlaying());
        const std::vector<std::int16_t> expected(decoded.begin() + offset / 2, decoded.end());
        const std::vector<std::int16_t> heard = HeardFromFirstSound();
        EXPECT_EQ(MatchingPrefix(heard, expected), expected.size());
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(heard.begin(), heard.end(), [](std::int16_t s) { return s != 0; })),
                  expected.size());
    }
}

TEST_F(StreamTest, StopEndsTheSoundWithinOnePeriodAndStartSwitchesFiles)
{
    Put("Data/a.wav", ConstantWave(1000, 3000));
    Put("Data/b.wav", ConstantWave(2000, 3000));
    CThreadedSoundStream stream;
    ASSERT_TRUE(stream.Start("a.wav", 0, false));
    EXPECT_EQ(LastFrameAfter(500).first, 1000);
    ASSERT_TRUE(stream.Start("b.wav", 0, false));
    EXPECT_EQ(LastFrameAfter(500).first, 2000);

    stream.Stop();
    EXPECT_FALSE(stream.IsPlaying());
    EXPECT_EQ(stream.GetDuration(), 0.0f);   // the source is gone
    HeadlessAudioClearCapture();
    Sleep(100);
    const std::vector<std::int16_t> after = HeadlessAudioCapture();
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](std::int16_t s) { return s == 0; }));
}

TEST_F(StreamTest, VolumeAndPanReachTheBuffer)
{
    Put("Data/a.wav", ConstantWave(8000, 3000));
    CThreadedSoundStream stream;
    stream.SetVolume(-600);
    ASSERT_TRUE(stream.Start("a.wav", 0, true));
    EXPECT_NEAR(LastFrameAfter(100).first, Level(8000, -600), 2);
    stream.SetPan(2000);
    const AudioChannelGains pan = AudioPanGains(2000);
    const auto [left, right] = LastFrameAfter(100);
    EXPECT_NEAR(left, 8000 * AudioGain(-600) * pan.left, 2);
    EXPECT_NEAR(right, 8000 * AudioGain(-600) * pan.right, 2);
    stream.SetPan(0);
    stream.SetVolume(CSoundBuffer::kQuietestVolume);   // silence
    EXPECT_EQ(stream.GetVolume(), CSoundBuffer::kQuietestVolume);
    EXPECT_EQ(LastFrameAfter(100).first, 0);
}

TEST_F(StreamTest, ABlendSourceIsMixedIntoWhatTheRingReceivesAndCanTakeOver)
{
    // Five seconds each; the ring holds 1.13 s, so what is heard after 1.5 s was refilled.
    Put("Data/a.wav", ConstantWave(1000, 5000));
    Put("Data/b.wav", ConstantWave(3000, 5000));
    Put("Data/slow.wav", Riff(Chunk("fmt ", PcmFormat(1, 16, 22050)) + Chunk("data", Samples(Ramp(22050)))));
    CThreadedSoundStream stream;
    EXPECT_FALSE(stream.StartBlend("b.wav", 0.25f, false));   // nothing to blend into
    ASSERT_TRUE(stream.Start("a.wav", 0, false));
    EXPECT_FALSE(stream.StartBlend("slow.wav", 0.25f, false));
    EXPECT_FALSE(stream.StartBlend("missing.wav", 0.25f, false));
    EXPECT_FALSE(stream.SwapToBlend());
    ASSERT_TRUE(stream.StartBlend("b.wav", 0.25f, false));
    EXPECT_EQ(LastFrameAfter(1500).first, 1000 + (3000 - 1000) * 3 / 4);
    ASSERT_TRUE(stream.SetBlendFactor(1.0f));
    EXPECT_EQ(LastFrameAfter(1500).first, 1000);
    ASSERT_TRUE(stream.SwapToBlend());
    EXPECT_EQ(LastFrameAfter(1500).first, 3000);
    EXPECT_TRUE(stream.IsPlaying());
}

TEST_F(StreamTest, ABlendSourceFollowsTheSourcesPositionUnlessItRunsFree)
{
    // Factor 0 hears only the blend source. The ring's first fill is the source's alone; from
    // the first refill on, an aligned blend continues where the source is, a free one from its
    // own beginning.
    const std::vector<std::int16_t> source = Ramp(120000);
    std::vector<std::int16_t> blend = Ramp(120000);
    for (std::int16_t& sample : blend) sample = static_cast<std::int16_t>(-sample);
    Put("Data/source.wav", MonoWave(source));
    Put("Data/blend.wav", MonoWave(blend));
    for (const bool freeRunning : {false, true}) {
        SCOPED_TRACE(freeRunning ? "free-running" : "aligned");
        HeadlessAudioClearCapture();
        CThreadedSoundStream stream;
        ASSERT_TRUE(stream.Start("source.wav", 0, false));
        ASSERT_TRUE(stream.StartBlend("blend.wav", 0.0f, freeRunning));
        Sleep(2500);
        const std::vector<std::int16_t> heard = HeardFromFirstSound();
        ASSERT_GT(heard.size(), 2u * kRingSamples);
        EXPECT_EQ(MatchingPrefix(heard, source), static_cast<std::size_t>(kRingSamples));
        const std::vector<std::int16_t> after(heard.begin() + kRingSamples, heard.begin() + 2 * kRingSamples);
        const auto blendFrom = blend.begin() + (freeRunning ? 0 : kRingSamples);
        EXPECT_EQ(MatchingPrefix(after, std::vector<std::int16_t>(blendFrom, blendFrom + kRingSamples)),
                  static_cast<std::size_t>(kRingSamples));
    }
}

TEST_F(StreamTest, BadFilesAndAMissingDeviceAreRefusedAndLeaveTheStreamStopped)
{
    Put("Data/a.wav", ConstantWave(1000, 3000));
    Put("Data/broken.wav", "RIFF\x10\0\0\0WAVEjunkjunk");
    CThreadedSoundStream stream;
    for (const char* path : {"", "missing.wav", "broken.wav"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(stream.Start("a.wav", 0, true));
        EXPECT_FALSE(stream.Start(path, 0, true));
        EXPECT_FALSE(stream.IsPlaying() && *path);
        stream.Update();
        EXPECT_EQ(stream.GetDuration(), *path ? 0.0f : 3.0f);
        stream.Stop();
    }
    EXPECT_FALSE(stream.Start(nullptr, 0, false));

    system->Shutdown();
    CThreadedSoundStream early;
    EXPECT_FALSE(early.HasState());
    EXPECT_FALSE(early.Start("a.wav", 0, false));
    EXPECT_FALSE(early.IsPlaying());
    EXPECT_FALSE(early.StartBlend("a.wav", 0.5f, false));
    EXPECT_EQ(early.GetDuration(), 0.0f);
    early.Stop();
    early.Update();
    ASSERT_TRUE(system->Init());
}

namespace {

std::atomic<bool> g_handOverRefill{false};
std::atomic<int>* g_otherThreadRefills = nullptr;

// A clock listener that, once asked, moves the clock by more than a refill period from inside
// the listeners (where moving it fires nothing on the main thread) and waits for another
// thread's pump to take the refill that fell due. The wait is bounded only so that a broken
// stream fails instead of hanging.
void HandOverOneRefill()
{
    if (!g_handOverRefill.exchange(false))
        return;
    const int before = *g_otherThreadRefills;
    Sleep(500);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (*g_otherThreadRefills == before && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
}

} // namespace

TEST_F(StreamTest, RefillsOnAnotherThreadNeverMeetASourceBeingReplaced)
{
    // A second thread races the main thread for every refill that falls due while the main
    // thread starts, blends, swaps and stops: nothing may hang, every stop must complete, and
    // (under the address sanitizer, when the threads happen to meet) no source may be freed
    // under a running refill.
    Put("Data/a.wav", ConstantWave(1000, 2000));
    Put("Data/b.wav", ConstantWave(3000, 2000));
    CThreadedSoundStream stream;
    std::atomic<bool> done{false};
    std::atomic<int>  refills{0};
    std::thread timerThread([&] {
        while (!done) refills += HeadlessTimerPump();
    });
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(stream.Start(round % 2 ? "a.wav" : "b.wav", static_cast<DWORD>(round * 1000), round % 3 == 0));
        for (int step = 0; step < 10; ++step) {
            Sleep(50);   // a refill falls due, for whichever thread takes it first
            for (int swap = 0; swap < 4; ++swap) {
                ASSERT_TRUE(stream.StartBlend(swap % 2 ? "b.wav" : "a.wav", 0.5f, step % 2 == 0));
                EXPECT_TRUE(stream.SwapToBlend());
            }
        }
        const float duration = stream.GetDuration();   // 0 while a refill runs
        EXPECT_TRUE(duration == 0.0f || duration == 2.0f) << duration;
        stream.Stop();
        EXPECT_FALSE(stream.IsPlaying());
    }
    // The main thread fires what falls due as it moves the clock, so on a busy machine (or one
    // core) it may have won every race so far: hand one refill over to the other thread.
    ASSERT_TRUE(stream.Start("a.wav", 0, true));
    g_otherThreadRefills = &refills;
    AddHeadlessClockListener(HandOverOneRefill);
    g_handOverRefill = true;
    Sleep(1);
    g_otherThreadRefills = nullptr;
    stream.Stop();
    done = true;
    timerThread.join();
    EXPECT_GT(refills.load(), 0);
}

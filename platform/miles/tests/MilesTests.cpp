/*
 * Runs the library against the headless audio output, where sound is captured and time is virtual.
 * The base fixture covers startup and the 3-D providers; the stream fixture adds a working driver
 * and file callbacks that serve one generated MP3 from g_file. Stream tests move the clock in 16
 * ms steps, poll the status and look at the captured peak to tell sound from silence. The library
 * state is global, so each fixture undoes its settings in TearDown.
 */
#include "platform/miles/Miles.h"
#include "platform/miles/MilesTesting.h"
#include "platform/miles/tests/Mp3Tone.h"

#include "platform/audio/headless/HeadlessAudio.h"
#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <string>
#include <vector>

namespace {

class MilesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        MilesFailStartup(nullptr);
        AIL_quick_shutdown();
    }
};

TEST_F(MilesTest, StartsTheDigitalDriverOrReportsWhyNot)
{
    MilesFailStartup("injected failure");
    EXPECT_EQ(AIL_quick_startup(1, 0, 44100, 16, 2), 0);
    EXPECT_STREQ(AIL_last_error(), "injected failure");
    // A value the library does not hand out, so the check shows that the failed startup really
    // wrote 0.
    HDIGDRIVER digital = 7;
    AIL_quick_handles(&digital, nullptr, nullptr);
    EXPECT_EQ(digital, 0u);

    MilesFailStartup(nullptr);
    EXPECT_EQ(AIL_quick_startup(1, 0, 44100, 16, 2), 1);
    AIL_quick_handles(&digital, nullptr, nullptr);
    EXPECT_NE(digital, 0u);
    EXPECT_STREQ(AIL_last_error(), "");
}

TEST_F(MilesTest, ProvidersAreListedOpenedAndClosed)
{
    ASSERT_EQ(AIL_quick_startup(1, 0, 44100, 16, 2), 1);
    std::vector<std::string> names;
    std::vector<HPROVIDER>   ids;
    HPROENUM next = HPROENUM_FIRST;
    HPROVIDER provider = 0;
    const char* name = nullptr;
    while (AIL_enumerate_3D_providers(&next, &provider, &name)) {
        names.push_back(name);
        ids.push_back(provider);
    }
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], kMilesFast2DProviderName);

    EXPECT_EQ(AIL_open_3D_provider(ids[0]), 0);
    EXPECT_TRUE(MilesIsProviderOpen(ids[0]));
    AIL_set_3D_rolloff_factor(ids[0], 0.0f);
    EXPECT_EQ(MilesRolloffFactor(ids[0]), 0.0f);
    AIL_close_3D_provider(ids[0]);
    EXPECT_FALSE(MilesIsProviderOpen(ids[0]));
    // Opening reports success as 0, so an unknown provider number must give something else.
    EXPECT_NE(AIL_open_3D_provider(99), 0);
}

// Files the stream tests open through the callbacks: one named file held in memory.
struct MemoryFile {
    std::string               name;
    std::vector<std::uint8_t> bytes;
    std::int32_t              position = 0;
    int                       opens = 0;
    int                       closes = 0;
};
MemoryFile g_file;

std::uint32_t OpenMemory(const char* name, std::uintptr_t* handle)
{
    if (g_file.name != name)
        return 0;
    // Counted only after the name matches, so a refused open needs no matching close and `opens`
    // can be compared with `closes`.
    ++g_file.opens;
    g_file.position = 0;
    *handle = 1;
    // The handle written above must not be zero, because the stream code takes a zero file handle
    // as a failed open.
    return 1;
}
void          CloseMemory(std::uintptr_t) { ++g_file.closes; }
std::int32_t SeekMemory(std::uintptr_t, std::int32_t offset, std::uint32_t kind)
{
    const auto size = static_cast<std::int32_t>(g_file.bytes.size());
    const std::int32_t base = kind == AIL_FILE_SEEK_CURRENT ? g_file.position : kind == AIL_FILE_SEEK_END ? size : 0;
    // Keeps the position within 0 and the file size, which ReadMemory relies on when it subtracts
    // it from the size.
    g_file.position = std::clamp(base + offset, 0, size);
    return g_file.position;
}
std::uint32_t ReadMemory(std::uintptr_t, void* buffer, std::uint32_t bytes)
{
    // Gives what is left when less than asked for remains, and 0 at the end of the file.
    const auto count = std::min<std::uint32_t>(bytes, static_cast<std::uint32_t>(g_file.bytes.size()) - g_file.position);
    std::memcpy(buffer, g_file.bytes.data() + g_file.position, count);
    g_file.position += static_cast<std::int32_t>(count);
    return count;
}

// The loudest left sample played over the next `ms` of virtual time, asking the stream's status
// every 16 ms as the game does once per frame.
int PeakWhilePolling(HSTREAM stream, int ms)
{
    // Drops sound from earlier steps so the peak covers this period alone.
    HeadlessAudioClearCapture();
    // Time moves in whole steps: 160 ms takes 10 of them, while 500 ms takes 32 and really lasts
    // 512 ms. The status call is needed as well as the sleep, since it is what refills the ring
    // and notices the end.
    for (int t = 0; t < ms; t += 16) {
        Sleep(16);
        AIL_stream_status(stream);
    }
    int peak = 0;
    const auto capture = HeadlessAudioCapture();
    // Left and right samples alternate in the capture, so a step of 2 stays on the left.
    for (std::size_t i = 0; i < capture.size(); i += 2)
        peak = std::max(peak, std::abs(int(capture[i])));
    return peak;
}

class MilesStreamTest : public MilesTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(AIL_quick_startup(1, 0, 44100, 16, 2), 1);
        AIL_quick_handles(&m_digital, nullptr, nullptr);
        AIL_set_file_callbacks(OpenMemory, CloseMemory, SeekMemory, ReadMemory);
        // Replaces the whole record, which also sets the open and close counters back to zero for
        // each test. The tone lasts half a second and so fits entirely in the stream's two-second
        // ring.
        g_file = {"music\\tone.mp3", EncodeMp3Tone(440, 0.5)};
    }
    void TearDown() override
    {
        AIL_set_file_callbacks(nullptr, nullptr, nullptr, nullptr);
        MilesTest::TearDown();
    }
    HDIGDRIVER m_digital = 0;
};

TEST_F(MilesStreamTest, PlaysPausesResumesAndEndsOnce)
{
    const HSTREAM stream = AIL_open_stream(m_digital, "music\\tone.mp3", 0);
    ASSERT_NE(stream, 0u);
    // An opened stream already holds decoded sound but counts as stopped until it is started.
    EXPECT_EQ(AIL_stream_status(stream), SMP_STOPPED);
    AIL_start_stream(stream);
    EXPECT_EQ(AIL_stream_status(stream), SMP_PLAYING);
    // A quarter of full scale, through the mixer at full volume.
    EXPECT_GT(PeakWhilePolling(stream, 160), 6000);

    AIL_pause_stream(stream, 1);
    EXPECT_EQ(AIL_stream_status(stream), SMP_STOPPED);
    // The virtual clock runs on during the pause, yet none of the tone may be used up or heard.
    EXPECT_EQ(PeakWhilePolling(stream, 400), 0);
    AIL_pause_stream(stream, 0);
    EXPECT_EQ(AIL_stream_status(stream), SMP_PLAYING);

    AIL_set_stream_volume_pan(stream, 0.0f, 0.5f);
    EXPECT_EQ(PeakWhilePolling(stream, 48), 0);
    AIL_set_stream_volume_pan(stream, 1.0f, 0.5f);
    // What is left of half a second, then the end: silence, and the stream reports it is done.
    PeakWhilePolling(stream, 500);
    // 160 + 48 + 512 = 720 ms have been played by now, more than the tone's 500 ms; the paused 400
    // ms do not count.
    EXPECT_EQ(AIL_stream_status(stream), SMP_DONE);
    // Longer than the two-second ring, so a ring left looping would come round and be heard.
    EXPECT_EQ(PeakWhilePolling(stream, 2500), 0);

    AIL_close_stream(stream);
    EXPECT_EQ(AIL_stream_status(stream), SMP_FREE);
    // Closing the stream destroys it, and its destructor closes the file.
    EXPECT_EQ(g_file.closes, g_file.opens);
}

TEST_F(MilesStreamTest, RefusesWhatItCannotOpenOrDecode)
{
    EXPECT_EQ(AIL_open_stream(m_digital, "music\\missing.mp3", 0), 0u);
    EXPECT_EQ(AIL_open_stream(0, "music\\tone.mp3", 0), 0u);
    // The file now opens but holds no MP3 data, so the failure comes from the decoder and the file
    // must still be closed.
    g_file.bytes.assign(4096, 0x5A);
    EXPECT_EQ(AIL_open_stream(m_digital, "music\\tone.mp3", 0), 0u);
    EXPECT_EQ(g_file.closes, g_file.opens);
    AIL_set_file_callbacks(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(AIL_open_stream(m_digital, "music\\tone.mp3", 0), 0u);
}

}  // namespace

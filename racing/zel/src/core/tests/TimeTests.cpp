/*
 * Checks the three time-related parts of the core: tick calibration, the replay stream and the
 * frame timer. The replay tests record into small local buffers and count the bytes to the exact
 * number, which pins down the stored format. The timer tests really sleep, and the frame timer
 * keeps static state, so its steps build on one another and their order matters.
 */
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Replay.h"
#include "racing/zel/src/core/Timer.h"

#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(Timer, CalibratesAgainstTheCounterAndMeasures)
{
    // Construction calibrates if no earlier Timer did, so it comes before the factors are read.
    Timer timer;
    EXPECT_GT(Timer::SecondsPerTick(), 0.0f);
    EXPECT_NEAR(Timer::MsPerTick() * 1000.0f, Timer::UsPerTick(), 1e-3f);
    EXPECT_NEAR(Timer::TicksPerUs() * Timer::UsPerTick(), 1.0f, 1e-4f);
    Sleep(20);
    // The limit is below the 20 ms slept to allow for coarse timing; there is no upper limit, as a
    // busy machine may wake late.
    EXPECT_GE(timer.GetTime(), 0.015f);
}

TEST(Replay, UnchangedFramesTakeTwoBytesChangedOnesEighteen)
{
    std::vector<std::uint8_t> buffer(256);
    datReplay::StartRecording(buffer.data(), 256);
    EXPECT_EQ(datReplay::BytesUsed(), 4u);
    datReplay::BeginFrame();
    // Values start at 1 so that every slot differs from the zeros before the first frame: 2 mask
    // bytes and 16 slots make 18.
    for (int i = 0; i < 16; ++i)
        datReplay::PutByte(static_cast<std::uint8_t>(i + 1));
    datReplay::EndFrame();
    EXPECT_EQ(datReplay::BytesUsed(), 4u + 18);
    datReplay::BeginFrame();
    for (int i = 0; i < 16; ++i)
        datReplay::PutByte(static_cast<std::uint8_t>(i + 1));
    // The same values again set every mask bit, which leaves just the 2 mask bytes.
    datReplay::EndFrame();
    EXPECT_EQ(datReplay::BytesUsed(), 4u + 18 + 2);
    EXPECT_EQ(std::memcmp(buffer.data(), "RPY0", 4), 0);
}

TEST(Replay, PlaysBackValuesAndExtraBytesInOrder)
{
    std::vector<std::uint8_t> buffer(512);
    datReplay::StartRecording(buffer.data(), 512);
    for (std::uint32_t frame = 0; frame < 3; ++frame) {
        datReplay::BeginFrame();
        // 4 + 2 bytes fill six slots, and the first ten of the single bytes fill the rest.
        datReplay::Put32(0x11223344u + frame);
        datReplay::Put16(0xABCD);
        for (int i = 0; i < 12; ++i)   // the last two go beyond the 16 slots
            datReplay::PutByte(static_cast<std::uint8_t>(frame * 10 + i));
        datReplay::EndFrame();
    }
    const std::uint32_t used = datReplay::BytesUsed();
    EXPECT_EQ(datReplay::FramesRecorded(), 3u);
    // Passing the bytes used, not the capacity of 512, keeps the unused tail out of the playback.
    ASSERT_TRUE(datReplay::StartPlaying(buffer.data(), used));
    for (std::uint32_t frame = 0; frame < 3; ++frame) {
        datReplay::BeginFrame();
        EXPECT_EQ(datReplay::Get32(), 0x11223344u + frame);
        EXPECT_EQ(datReplay::Get16(), 0xABCD);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(datReplay::GetByte(), frame * 10 + i);
        // Ending the third and last recorded frame already answers false, without a further frame
        // being tried.
        EXPECT_EQ(datReplay::EndFrame(), frame < 2);
    }
    EXPECT_FALSE(datReplay::IsPlaying());
    const std::uint8_t wrong[] = {'R', 'P', 'Y', '1'};
    EXPECT_FALSE(datReplay::StartPlaying(wrong, 4));
}

// The header and the first frame take 4 + 17 = 21 of the 30 bytes. The second frame changes every
// slot and needs 18 where 9 are left, so recording stops there.
TEST(Replay, AFullBufferStopsCountingFrames)
{
    std::vector<std::uint8_t> buffer(30);
    datReplay::StartRecording(buffer.data(), 30);
    for (int frame = 0; frame < 3; ++frame) {
        datReplay::BeginFrame();
        for (int i = 0; i < 16; ++i)
            datReplay::PutByte(static_cast<std::uint8_t>(frame * 16 + i));
        datReplay::EndFrame();
    }
    // An unchanged frame would take two bytes, which are free, but it would follow a lost one.
    datReplay::BeginFrame();
    // These are the first frame's values again, the last ones that were stored.
    for (int i = 0; i < 16; ++i)
        datReplay::PutByte(static_cast<std::uint8_t>(i));
    datReplay::EndFrame();
    EXPECT_EQ(datReplay::FramesRecorded(), 1u);
    EXPECT_EQ(datReplay::BytesUsed(), 4u + 2 + 15);   // the first frame's slot 0 matched the zeros before it
    datReplay::Stop();
}

TEST(FrameTimer, FirstFrameUsesTheCapThenClampsAndFixedSteps)
{
    // The timer is static, so the frame count checked at the end starts here.
    datFrameTimer::Reset();
    datFrameTimer::Update();
    EXPECT_FLOAT_EQ(datFrameTimer::Seconds(), 1.0f / 60.0f);
    Sleep(300);   // a slow frame advances by the cap only
    datFrameTimer::Update();
    EXPECT_FLOAT_EQ(datFrameTimer::Seconds(), 1.0f / 60.0f);
    datFrameTimer::LimitFrameRate(0);
    Sleep(300);   // no cap: the upper clamp
    datFrameTimer::Update();
    EXPECT_FLOAT_EQ(datFrameTimer::Seconds(), 0.1f);
    // The expected 1/120 s is 1/30 divided by 2, then scaled by 0.5.
    datFrameTimer::FixedStep(30, 2);
    datFrameTimer::SetTimeScale(0.5f);
    const float before = datFrameTimer::ElapsedTime();
    Sleep(300);   // the clock advances by the fixed step, not by the time the frame took
    datFrameTimer::Update();
    EXPECT_FLOAT_EQ(datFrameTimer::Seconds(), 1.0f / 120.0f);
    EXPECT_NEAR(datFrameTimer::ElapsedTime() - before, 1.0f / 120.0f, 1e-6f);
    // With the scale at 1 and the cap at 60 the normal step is 1/60 again, which slow motion
    // divides by 4 to give 1/240.
    datFrameTimer::SetTimeScale(1.0f);
    datFrameTimer::LimitFrameRate(60);
    datFrameTimer::SlowMotion(true, 4);
    // If the second call saved the slowed step as the normal one, switching off below would not
    // return to 1/60.
    datFrameTimer::SlowMotion(true, 4);   // remembers the step once
    Sleep(100);
    datFrameTimer::Update();
    EXPECT_FLOAT_EQ(datFrameTimer::Seconds(), 1.0f / 240.0f);
    datFrameTimer::SlowMotion(false, 0);
    Sleep(100);
    datFrameTimer::Update();
    EXPECT_FLOAT_EQ(datFrameTimer::Seconds(), 1.0f / 60.0f);
    // One for each Update since the Reset.
    EXPECT_EQ(datFrameTimer::FrameCount(), 6u);
}

} // namespace

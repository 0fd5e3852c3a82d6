#include "racing/zel/src/snd_control/DriverQueue.h"

#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/snd_control/backend/MilesSystem.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class DriverQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetConsoleCapture(&console);
        ASSERT_TRUE(queue.Start(64, 4, 4));
    }
    void TearDown() override
    {
        queue.Stop();
        SetConsoleCapture(nullptr);
    }
    std::string    console;
    sndDriverQueue queue;
};

TEST_F(DriverQueueTest, CommandsThatDoNotFitAreRefused)
{
    std::int32_t words[300] = {};
    EXPECT_FALSE(queue.Queue(sndTypeSystem, 0x1002, words, 255));   // 256 words with the header
    EXPECT_TRUE(queue.Queue(sndTypeSystem, 0x1002, words, 254));
    EXPECT_TRUE(queue.Queue(sndTypeSystem, 0x1002, words, 254));
    EXPECT_TRUE(queue.Queue(sndTypeSystem, 0x1002, words, 254));
    EXPECT_EQ(queue.WordsQueued(), 765);
    EXPECT_TRUE(queue.Queue(sndTypeSystem, 0x1002, words, 252));                   // up to 1018
    EXPECT_TRUE(queue.Queue(sndTypeSystem, 0x1002, words, 4));                     // 1023: the zero still fits
    EXPECT_FALSE(queue.Queue(sndTypeSystem, 0x1002));
    EXPECT_NE(console.find("does not fit"), std::string::npos);

    const std::string longPath(1200, 'a');
    queue.Pump();
    EXPECT_FALSE(queue.QueueText(sndTypeStream, sndCmdStreamStart, words, 2, longPath.c_str()));
    EXPECT_EQ(queue.WordsQueued(), 0);
    queue.Pump();
}

TEST_F(DriverQueueTest, TheUpperHalfReadsOneFrameBehind)
{
    // Start ended with a waiting flush: the fresh status is read at once.
    EXPECT_EQ(queue.Status().Status(), 1);
    queue.Sfx(3)->state = sndSfxRequested;
    // This pump's status lands in the other record; the one read still holds its initial
    // values, which are not applied.
    queue.Pump();
    EXPECT_EQ(queue.Status().Status(), sndDriverStatus::kNotRunning);
    EXPECT_EQ(queue.Sfx(3)->state, sndSfxRequested);
    EXPECT_NE(console.find("Zavuri: Driver Stopped"), std::string::npos);
    queue.Pump();
    EXPECT_EQ(queue.Status().Status(), 1);
    EXPECT_EQ(queue.Sfx(3)->state, sndSfxPlaying);
    queue.Pump();
    EXPECT_EQ(queue.Sfx(3)->state, sndSfxStopped);
}

TEST_F(DriverQueueTest, BackEndSkipsWhatItDoesNotKnowAndStopsAtBrokenLengths)
{
    milesSystem& backEnd = milesSystem::Instance();
    sndDriverStatus status;
    const std::uint32_t list[] = {
        0x00000407u,                                  // type 7: unknown
        0, 0, 0,
        0x10090401u, static_cast<std::uint32_t>(-2500), static_cast<std::uint32_t>(-2500), 0,   // master 0.5
        0x10030401u, 5, 0, 0,                         // not a system command, data 5
        0x20400404u, 2, 0, 0,                         // not a stream command
        0x30400202u, 0,                               // not a song command
        0x10090001u,                                  // length 0: the walk ends here
        static_cast<std::uint32_t>(-5000), 0,
        0,
    };
    backEnd.Flush(list, static_cast<int>(std::size(list)), status);
    EXPECT_NEAR(backEnd.MasterGain(), 0.5f, 1e-6f);
    EXPECT_NE(console.find("unknown command type 7"), std::string::npos);
    EXPECT_NE(console.find("Not a milesSystem command: command = 0x1003, data = 5"), std::string::npos);
    EXPECT_NE(console.find("Not a stream command StreamNum = 2, command = 8256"), std::string::npos);
    EXPECT_NE(console.find("Not a dxSong command 12352"), std::string::npos);
    EXPECT_NE(console.find("does not fit the list"), std::string::npos);
    EXPECT_EQ(status.Status(), 1);

    const std::uint32_t overrun[] = {0x10090401u, 0, 0};   // claims 4 words, 3 given
    backEnd.Flush(overrun, 3, status);
    EXPECT_NEAR(backEnd.MasterGain(), 0.5f, 1e-6f);
}

TEST_F(DriverQueueTest, TextCommandsCarryTheirStringPaddedToWords)
{
    const std::int32_t lead[2] = {3, 5};
    ASSERT_TRUE(queue.QueueText(sndTypeStream, sndCmdStreamStart, lead, 2, "abcdefgh"));
    // 8 characters: 8 / 4 + 3 payload words, the zero in a word of its own.
    EXPECT_EQ(queue.WordsQueued(), 1 + 2 + 3);
    queue.Pump();
}

}  // namespace

/*
 * Checks a whole sndSystem from outside: switched off, started and destroyed, refused by the back
 * end, and steered by command-line options and provider names. Each test builds its system on the
 * stack, since construction starts the back end and destruction stops it, then compares the
 * system's queue and getters with the milesSystem singleton. Options and forced failures are set
 * before the system they affect is built. Calls that reach the back end are followed by Update
 * before their effect is checked.
 */
#include "racing/zel/src/snd_control/SoundSystem.h"

#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/snd_control/backend/MilesSystem.h"

#include "platform/miles/MilesTesting.h"
#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Captured console text lets a test look for the error a failed startup prints.
class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override { SetConsoleCapture(&console); }
    void TearDown() override
    {
        // The forced failure and the parsed arguments are set through free functions, so they
        // would outlast the fixture if they were not undone here.
        MilesFailStartup(nullptr);
        argFreeAll();
        SetConsoleCapture(nullptr);
    }
    std::string console;
};

TEST_F(SoundSystemTest, DisabledQueuesNothingAndCreatesNoRecords)
{
    sndSystem system(false, false, 0x60000);
    EXPECT_EQ(sndSystem::GetInstance(), &system);
    EXPECT_FALSE(system.IsEnabled());
    EXPECT_EQ(system.Queue().WordsQueued(), 0);
    EXPECT_EQ(system.Queue().SfxCount(), 0);
    // With no records behind the queue, neither a setting nor a frame may leave words in it.
    system.SetSpeakerMode(31);
    system.Update();
    EXPECT_EQ(system.Queue().WordsQueued(), 0);
    EXPECT_FALSE(milesSystem::Instance().IsInitialised());
}

TEST_F(SoundSystemTest, StartsTheBackEndAndStopsItAgain)
{
    {
        // The inner block ends the system's life before the last two checks, which look at what
        // its destructor leaves behind.
        sndSystem system(true, false, 0x60000);
        ASSERT_TRUE(system.IsEnabled());
        EXPECT_TRUE(milesSystem::Instance().IsInitialised());
        EXPECT_EQ(system.Queue().SfxCount(), 64);
        EXPECT_EQ(system.Queue().SongCount(), 4);
        EXPECT_EQ(system.Queue().StreamCount(), 4);
        EXPECT_EQ(system.Queue().Song(2)->state, sndSongNotLoaded);   // as the back end reports
        system.Update();
        system.Update();
        EXPECT_EQ(system.Queue().Status().Status(), 1);
        EXPECT_FLOAT_EQ(milesSystem::Instance().MasterGain(), 1.0f);
        EXPECT_EQ(system.Queue().Status().BankState(5), sndBankFree);
    }
    EXPECT_EQ(sndSystem::GetInstance(), nullptr);
    EXPECT_FALSE(milesSystem::Instance().IsInitialised());
}

TEST_F(SoundSystemTest, AFailedBackEndLeavesTheGameSilent)
{
    // Must come before the constructor, which is where the back end is started.
    MilesFailStartup("no card");
    sndSystem system(true, false, 0x60000);
    EXPECT_FALSE(system.IsEnabled());
    EXPECT_NE(console.find("Cannot startup miles sound system, error = \"no card\""), std::string::npos);
    system.Update();
    EXPECT_EQ(system.Queue().WordsQueued(), 0);
}

TEST_F(SoundSystemTest, FoldersFollowTheAudioRootAndTheArchiveOption)
{
    // The root is put in front as it stands, so its own trailing slash is what separates /data/
    // from AUDIO.
    argParseString("vl2 -audiopath=/data/");
    {
        sndSystem system(true, false, 0);
        EXPECT_EQ(system.BankFolder(), "/data/AUDIO\\WBANKS\\");
        EXPECT_EQ(system.SongFolder(), "/data/AUDIO\\DirectMusic\\PC\\");
        EXPECT_EQ(system.StreamFolder(), "/data/AUDIO\\STREAMS\\");
        EXPECT_FALSE(system.UsesStreamArchive());
    }
    argParseString("vl2 -audiopath=/data/ -archive=x.dat");
    sndSystem system(true, false, 0);
    EXPECT_TRUE(system.UsesStreamArchive());
    EXPECT_EQ(system.StreamFolder(), "");
}

TEST_F(SoundSystemTest, ProvidersAreListedFoundAndSelected)
{
    sndSystem system(true, false, 0);
    ASSERT_GE(system.FindProvider("Miles Fast 2D Positional Audio"), 0);
    EXPECT_STREQ(system.GetProviderName(system.FindProvider("Miles 2D Positional Audio")), "Miles 2D Positional Audio");
    EXPECT_STREQ(system.GetProviderName(99), "");
    EXPECT_EQ(system.FindProvider("Dolby Surround"), -1);
    EXPECT_FALSE(system.SelectProviderByName("Dolby Surround"));

    const milesSystem& backEnd = milesSystem::Instance();
    EXPECT_NE(backEnd.FallbackProvider(), 0u);
    // A fallback is known from startup, but no provider counts as current until one is selected.
    EXPECT_EQ(backEnd.CurrentProvider(), 0u);
    ASSERT_TRUE(system.SelectProviderByName("Miles 2D Positional Audio"));
    system.Update();
    // Kept so that, after the switch to the other provider, the test can still ask whether this
    // one was closed.
    const HPROVIDER chosen = backEnd.CurrentProvider();
    EXPECT_NE(chosen, backEnd.FallbackProvider());
    EXPECT_TRUE(MilesIsProviderOpen(chosen));
    EXPECT_EQ(MilesRolloffFactor(chosen), 0.0f);
    ASSERT_TRUE(system.SelectProviderByName("Miles Fast 2D Positional Audio"));
    system.Update();
    EXPECT_EQ(backEnd.CurrentProvider(), backEnd.FallbackProvider());
    EXPECT_FALSE(MilesIsProviderOpen(chosen));
}

}  // namespace

/*
 * Plays samples from two generated wave banks through the command queue and checks loudness, voice
 * ownership and error messages. The fixture puts a one-shot bank in slot 0 and a looping one in
 * slot 1. Play and Load pump the queue themselves, while the status the tests read back can need a
 * further flush to catch up.
 */
#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/backend/MilesSystem.h"
#include "racing/zel/src/snd_control/tests/BankFiles.h"
#include "racing/zel/src/snd_control/tests/SoundTestSupport.h"

#include "racing/zel/src/dat/AssetManager.h"

#include "platform/win32/system/Clock.h"
#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

class MilesSfxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetConsoleCapture(&console);
        folder = SoundScratchFolder("s");
        TestBankFile file;
        // One second of sound, which the finish test relies on.
        file.frames = 44100;
        file.Write(folder, "test");
        TestBankFile looped = file;
        looped.loop = true;
        looped.Write(folder, "loops");
        system = std::make_unique<sndSystem>(true, false, 0);
        Load("test", 0);
        Load("loops", 1);
    }
    void TearDown() override
    {
        // The system goes before the folder, since Windows does not remove files that are still
        // open.
        system.reset();
        SetConsoleCapture(nullptr);
        std::filesystem::remove_all(folder);
    }
    void Load(const char* name, int slot)
    {
        const std::string header = system->BankFolder() + name + ".XHD";
        const std::int32_t words[2] = {slot, 0};
        system->Queue().QueueText(sndTypeSystem, sndCmdLoadBank, words, 2, header.c_str());
        system->Queue().Pump();
    }
    double Rms(int ms) { return CapturedRms(ms); }
    void Play(int owner, int slot, int volume, int positional)
    {
        // The third word is the program and the fifth the volume byte, 0 to 127.
        const std::int32_t words[7] = {owner, slot, 0, 60, volume, 64, positional};
        system->Queue().Queue(sndTypeSfx, sndCmdSfxPlay, words, 7);
        system->Queue().Pump();
    }

    std::filesystem::path      folder;
    std::string                console;
    datAssetManagerTree        assets;
    std::unique_ptr<sndSystem> system;
};

TEST_F(MilesSfxTest, VolumeBytesScaleTheLayerAndStopSilencesIt)
{
    const milesSystem& backEnd = milesSystem::Instance();
    ASSERT_EQ(backEnd.BankState(0), sndBankLoaded);
    Play(5, 0, 127, 0);
    const double full = Rms(100);
    // A sine with peak 16000 has an RMS of 16000 / sqrt(2), about 11314.
    EXPECT_GT(full, 10000.0);   // a 16000-peak sine
    // Sounds are stopped by owner, here 5, not by voice number.
    system->Queue().Queue(sndTypeSfx, sndCmdSfxStop, 5);
    system->Queue().Pump();
    EXPECT_EQ(Rms(50), 0.0);

    Play(5, 0, 64, 0);   // level 0.5: byte 64, gain 0.5038
    EXPECT_NEAR(Rms(100) / full, 0.504, 0.01);
}

TEST_F(MilesSfxTest, VoicesReportTheirOwnersAndFinish)
{
    Play(7, 0, 127, 0);
    Play(8, 1, 127, 0);
    // Play has already flushed once; this flush lets the status show both voices.
    system->Queue().Pump();
    const sndDriverStatus& status = system->Queue().Status();
    EXPECT_EQ(status.SfxOwner(0), 7);
    EXPECT_EQ(status.SfxState(0), sndSfxPlaying);
    EXPECT_EQ(status.SfxOwner(1), 8);
    EXPECT_EQ(status.SfxState(1), sndSfxLooping);
    Sleep(1100);   // the one-shot sample lasts one second
    // One flush to notice that the sample has ended and one more for the status to show it.
    system->Queue().Pump();
    system->Queue().Pump();
    EXPECT_EQ(system->Queue().Status().SfxOwner(0), sndDriverStatus::kNoOwner);
    EXPECT_EQ(system->Queue().Status().SfxOwner(1), 8);

    // Unloading a bank stops what plays from it.
    system->Queue().Queue(sndTypeSystem, sndCmdUnloadBank, 1);
    system->Queue().Pump();
    EXPECT_NE(console.find("Calling for hard stop of sound effect in bank 1"), std::string::npos);
    // Asked of the back end directly, so no further flush is needed.
    EXPECT_EQ(milesSystem::Instance().Voice(1).Owner(), milesSfx::kNoOwner);
}

TEST_F(MilesSfxTest, BadPlaysFreeTheVoice)
{
    Play(3, 9, 127, 0);   // slot 9 was never loaded
    EXPECT_NE(console.find("milesSfx::PlayMidi(): Bank 9 not loaded!"), std::string::npos);
    // The words Play would send, but with program 4, which the bank lacks.
    const std::int32_t badProgram[7] = {3, 0, 4, 60, 127, 64, 0};
    system->Queue().Queue(sndTypeSfx, sndCmdSfxPlay, badProgram, 7);
    system->Queue().Pump();
    EXPECT_NE(console.find("Invalid program number 4!"), std::string::npos);
    // Neither failed play may keep voice 0 for owner 3, or bad requests would use up the voices.
    EXPECT_EQ(milesSystem::Instance().Voice(0).Owner(), milesSfx::kNoOwner);
}

TEST_F(MilesSfxTest, PositionalVoicesUseTheFallbackProviderAndTheRootOfTheirGain)
{
    Play(5, 0, 127, 0);
    const double flat = Rms(100);
    // Left in the queue: the pump in Play sends it ahead of the new sound, so the two never
    // overlap in the measurement.
    system->Queue().Queue(sndTypeSfx, sndCmdSfxStop, 5);
    Play(5, 0, 64, 1);   // 3-D: the layer's volume is the root of 0.5038
    // sqrt(0.5038) is about 0.71; a flat voice with the same byte would give 0.504 and fail.
    EXPECT_NEAR(Rms(100) / flat, std::sqrt(0.5038), 0.01);
    EXPECT_EQ(console.find("Failed to get 3d sample handle"), std::string::npos);
}

}  // namespace

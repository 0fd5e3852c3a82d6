/*
 * Plays controls through a whole sound system and checks their state, their console messages and
 * the level that comes out. Each test gets a scratch folder with one looped tone, loaded as bank
 * "test", and a fresh sndSystem. Commands take effect as the system updates, so Rms runs one
 * update before it measures.
 */
#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/controls/Control.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"
#include "racing/zel/src/snd_control/controls/VolumeGroup.h"
#include "racing/zel/src/snd_control/tests/BankFiles.h"
#include "racing/zel/src/snd_control/tests/SoundTestSupport.h"
#include "racing/zel/src/snd_control/voices/Voice.h"

#include "racing/zel/src/dat/AssetManager.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Capture starts before the system is built, so its start-up messages land in the string
        // too.
        SetConsoleCapture(&console);
        folder = SoundScratchFolder("c");
        TestBankFile file;
        // One second at 44100 Hz holds exactly 440 cycles of the tone, so the loop joins without a
        // click and the level stays steady.
        file.frames = 44100;
        file.loop = true;
        file.Write(folder, "test");
        system = std::make_unique<sndSystem>(true, false, 0);
        system->BankMgr().LoadBank("test", 0, false, false);
        system->Update();
    }
    void TearDown() override
    {
        // The system goes first, while the console string is still attached and the bank folder
        // still exists.
        system.reset();
        SetConsoleCapture(nullptr);
        std::filesystem::remove_all(folder);
    }
    // RMS of the left channel over `ms` of virtual time, one frame of the library first.
    double Rms(int ms)
    {
        system->Update();
        return CapturedRms(ms);
    }
    std::filesystem::path      folder;
    std::string                console;
    datAssetManagerTree        assets;
    std::unique_ptr<sndSystem> system;
};

TEST_F(ControlTest, VolumeSetsTheLevelAndStopSilencesTheNextFrame)
{
    {
        sndControl beep("test:beep");
        ASSERT_NE(beep.GetSound(), nullptr);
        beep.Play();
        const double full = Rms(100);
        // A sine of amplitude 16000 has an RMS of about 11314, so the bound leaves some room.
        ASSERT_GT(full, 10000.0);
        beep.Stop();
        EXPECT_EQ(Rms(50), 0.0);
        beep.SetVolume(0.25f);   // level 0.5: byte 64, gain 0.5038
        beep.Play();
        EXPECT_NEAR(Rms(100) / full, 0.504, 0.01);
        EXPECT_EQ(beep.GetState(), sndControl::kPlaying);
    }
    EXPECT_EQ(Rms(50), 0.0);   // a deleted control stops its sound
}

TEST_F(ControlTest, VolumesAreClampedAndSmallChangesIgnored)
{
    sndControl control("test:beep");
    control.SetVolume(1.003f);
    EXPECT_EQ(control.GetFlags(), 0);
    control.SetVolume(1.2f);
    EXPECT_EQ(control.GetVolume(), 1.0f);
    EXPECT_NE(console.find("sndControl::SetVolume > 1 attempted"), std::string::npos);
    control.SetVolume(-1.0f);
    EXPECT_EQ(control.GetVolume(), 0.0f);
    EXPECT_NE(console.find("sndControl::SetVolume < 0 attempted"), std::string::npos);
    // What follows "Direct:" is kept as a path, with its case unchanged.
    sndControl direct("Direct:music/Track.MP3");
    EXPECT_STREQ(direct.GetDirectPath(), "music/Track.MP3");
}

TEST_F(ControlTest, TheSixtyFifthControlGetsNoVoice)
{
    // The vector keeps every control alive; a deleted one would stop its sound and spoil the
    // count.
    std::vector<std::unique_ptr<sndControl>> controls;
    for (int i = 0; i < 65; ++i) {
        controls.push_back(std::make_unique<sndControl>("test:beep"));
        controls.back()->Play();
    }
    // Index 63 is the sixty-fourth control, the last to get a voice.
    EXPECT_NE(controls[63]->GetVoice(), nullptr);
    EXPECT_EQ(controls[64]->GetVoice(), nullptr);
    EXPECT_FALSE(controls[64]->IsActive());
    EXPECT_NE(console.find("sndVoiceSfx::GetSfxRef out of free sounds"), std::string::npos);
}

TEST_F(ControlTest, AGroupFadedToSilenceStopsItsLoopedControls)
{
    // The test holds the first reference and gives it back with Release at the end. With
    // pauseOnSilence false, FlagChanged leaves the silenced state alone, so the stop below comes
    // from the volume itself.
    sndVolumeGroup* group = new sndVolumeGroup(true, "Music", false);
    sndControl control("test:beep");
    control.SetVolumeGroup(group);
    control.Play();
    system->Update();
    EXPECT_EQ(control.GetState(), sndControl::kPlaying);
    group->SetVolume(0.00002f);
    system->Update();
    EXPECT_EQ(control.GetState(), sndControl::kStopped);
    system->PauseAll();
    // The group mutes on pause, so GetVolume reads 0 although the stored volume is still 0.00002.
    EXPECT_EQ(group->GetVolume(), 0.0f);
    system->ResumeAll();
    // Moves the control off the group before the test drops its own reference.
    control.SetVolumeGroup(sndVolumeGroup::Find("Default"));
    group->Release();
}

TEST_F(ControlTest, DistanceSetsTheGainOfA3DControl)
{
    sndControl3D control("test:beep");
    control.SetRange(10.0f, 100.0f);
    control.SetPosition(Vector3(0, 0, 20));   // twice the minimum
    control.SetVolume(1.0f);
    control.Play();
    // No listener is set, so the distance is taken from the origin: (10 / 20)^2 = 0.25.
    EXPECT_FLOAT_EQ(control.GetDistanceGain(), 0.25f);
    ASSERT_NE(control.GetVoice(), nullptr);
    const double heard = Rms(100);

    sndControl flat("test:beep");
    // Both controls play the same tone, so the 3D one must be silent while the flat one is
    // measured.
    control.Stop();
    flat.SetVolume(1.0f);
    flat.Play();
    const double full = Rms(100);
    // The layer volume is the root of the gain the volume byte 64 gives.
    EXPECT_NEAR(heard / full, std::sqrt(0.5038), 0.01);
    flat.Stop();

    // Just past the maximum of 100 the gain is 0, not a little under 0.01, and Play returns before
    // it reaches sndControl::Play.
    control.SetPosition(Vector3(0, 0, 100.5f));
    control.Play();
    EXPECT_EQ(control.GetDistanceGain(), 0.0f);
    EXPECT_EQ(Rms(50), 0.0);
}

TEST_F(ControlTest, RangesAndListeners)
{
    sndControl3D control;
    control.SetRange(20.0f, 10.0f);
    // A maximum below the minimum leaves the starting minimum of 10 and sets the maximum to 8 * 20
    // = 160.
    EXPECT_EQ(control.GetMinimum(), 10.0f);
    EXPECT_EQ(control.GetMaximum(), 160.0f);

    const Vector3 at[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (int i = 0; i < 5; ++i)
        sndSetListener(at, nullptr, false);
    EXPECT_EQ(sndListenerCount(), 1);
    // Clears the count so that the next two listeners take slots 0 and 1.
    sndEndListenerFrame();

    // Two listeners at the same distance: the lower index is heard.
    const Vector3 left[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-10, 0, 0}};
    const Vector3 right[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 0, 0}};
    sndSetListener(left, nullptr, false);
    sndSetListener(right, nullptr, false);
    control.SetRange(1.0f, 100.0f);
    control.SetPosition(Vector3(0, 0, 0));
    control.Play();
    EXPECT_EQ(control.NearestListener(), 0);
    // Both listeners are 10 away and the minimum is 1, so the gain is (1 / 10)^2 = 0.01.
    EXPECT_FLOAT_EQ(control.GetDistanceGain(), 0.01f);
    control.Stop();
    // Listeners are shared by the whole library and would otherwise carry over into later tests.
    sndEndListenerFrame();
}

}  // namespace

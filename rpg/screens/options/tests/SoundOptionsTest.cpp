/*
 * Checks how the sound section of the configuration file reaches the sound device and the music
 * player, and which values are corrected on the way. Each case writes a fresh Config.INI, calls
 * ApplySoundSettings once and reads the results back from the device, the player or the file. The
 * cases of a test share one device without a restart between them, so a value left by one case is
 * still there when the next begins.
 */
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/sound/devices/SoundSystem.h"
#include "rpg/core/sound/music/MusicPlayer.h"
#include "rpg/screens/options/SoundOptions.h"

#include "rpg/core/tests/DataFolderTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The process's sound device, initialised, and a music player, both reset afterwards; the
// configuration file is the default one in the test's folder.
class SoundOptions : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        system = GetSoundSystem();
        ASSERT_NE(system, nullptr);
        ASSERT_TRUE(system->Init());
        SetConfigFileName(GetDefaultConfigFileName());
    }
    // The device belongs to the process and is used by later tests too, so it is started again and
    // set to 0, which is full volume.
    void TearDown() override
    {
        system->Shutdown();  // destroys the music player
        ASSERT_TRUE(system->Init());
        system->SetMasterVolume(0);
        DataFolderTest::TearDown();
    }

    CSoundSystem* system = nullptr;
};

// The first case has no settings and shows the defaults. In the second, 7000 becomes 7000 - 10000
// = -3000. In the third, the mutes win over the stored volumes. It follows a case with 5 voices
// and no stereo, so its 32 and true show that absent keys return to their defaults.
TEST_F(SoundOptions, SettingsReachTheDeviceAndTheMusicPlayer)
{
    struct Case {
        const char* settings;  // lines of the "Options" section
        LONG        master;
        float       effects;
        int         voices;
        bool        stereo;
        LONG        music;
    } const cases[] = {
        {"", 0, 1.0f, 32, true, -800},
        {"Hardware Voume=7000\r\nSFx Voume=0.75\r\nSounds Mixing Channels=5\r\nStereo Sounds=0\r\nMusic Volume=-1200\r\n",
         -3000, 0.75f, 5, false, -1200},
        {"Master Mute=1\r\nHardware Voume=7000\r\nSFx Mute=1\r\nSFx Voume=0.75\r\nMusic Mute=1\r\nMusic Volume=-100\r\n",
         -10000, 0.0f, 32, true, -3333},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        Put("Config.INI", std::string("[Options]\r\n") + c.settings);
        ApplySoundSettings();
        EXPECT_EQ(system->GetMasterVolume(), c.master);
        EXPECT_FLOAT_EQ(system->GetEffectsScale(), c.effects);
        EXPECT_EQ(system->GetMaxVoices(), c.voices);
        EXPECT_EQ(system->IsStereo(), c.stereo);
        ASSERT_NE(GetMusicPlayer(), nullptr);
        EXPECT_EQ(GetMusicPlayer()->GetMusicVolume(), c.music);
    }
}

// Compares the whole file, so a correction must rewrite the value in place and add nothing else.
// An effects volume of 0.2 is raised to 0.5 and 1.5 is lowered to 1, while 12 channels become 32
// and 5 are accepted. The last case sits exactly on the lower limit and stays as it is, and its
// missing channel key is not added.
TEST_F(SoundOptions, OutOfRangeValuesAreCorrectedInTheFile)
{
    struct Case {
        const char* settings;
        float       effects;
        int         voices;
        const char* written;  // the file afterwards
    } const cases[] = {
        {"SFx Voume=0.2\r\nSounds Mixing Channels=12\r\n", 0.5f, 32,
         "[Options]\r\nSFx Voume=0.5\r\nSounds Mixing Channels=32\r\n"},
        {"SFx Voume=1.5\r\nSounds Mixing Channels=5\r\n", 1.0f, 5, "[Options]\r\nSFx Voume=1\r\nSounds Mixing Channels=5\r\n"},
        {"SFx Voume=0.5\r\n", 0.5f, 32, "[Options]\r\nSFx Voume=0.5\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        Put("Config.INI", std::string("[Options]\r\n") + c.settings);
        ApplySoundSettings();
        EXPECT_FLOAT_EQ(system->GetEffectsScale(), c.effects);
        EXPECT_EQ(system->GetMaxVoices(), c.voices);
        EXPECT_EQ(Get("Config.INI"), c.written);
    }
}

} // namespace

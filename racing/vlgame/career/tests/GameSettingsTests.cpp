// The player settings: defaults, per-player slots, volume rounding, names and quick-chat
// phrases, and the stored part's byte layout.

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/vlgame/career/GameSettings.h"
#include "racing/vlgame/tests/ShellTestSupport.h"

#include <cstring>

// Runs the player settings through their setters and getters, and where the layout matters reads
// the bytes behind Stored() at fixed offsets. Settings objects are built after the switches or
// VLCONFIG fields they depend on are in place. Names, phrases and volumes are cut or rounded first
// and then compared with the value held, so the dirty flag rises on a real change. Slot 0's values
// sit in the stored part, while slot 1 and the name-tag choices are kept beside it.
TEST_F(ShellTest, FreshSettingsHoldTheDefaults)
{
    const vlGameSettings settings;
    EXPECT_EQ(settings.GetForceFeedback(0), 1);
    EXPECT_EQ(settings.GetMirrorMode(0), 2);
    EXPECT_EQ(settings.GetDefaultCamera(0), 2);
    EXPECT_EQ(settings.GetSpeedometerUnits(0), 0);   // language 0
    EXPECT_FALSE(settings.GetSubtitles());
    EXPECT_FLOAT_EQ(settings.GetVolume(0), 0.8f);
    EXPECT_FLOAT_EQ(settings.GetVolume(3), 0.7f);
    EXPECT_FLOAT_EQ(settings.GetSquaredGain(3), 0.49f);
    EXPECT_STREQ(settings.GetChatPhrase(0), "0");
    EXPECT_STREQ(settings.GetChatPhrase(9), "9");
    EXPECT_STREQ(settings.GetChatPhrase(10), "");   // past the stored phrases
    EXPECT_STREQ(settings.GetChatPhrase(-1), "");
    EXPECT_FALSE(settings.IsDirty());
    EXPECT_FLOAT_EQ(coreLoadF32(settings.Stored() + 36), 0.9f);
    EXPECT_EQ(coreLoadS32(settings.Stored() + 4), 1);

    // Both fields are set before the temporary object is built, so its units follow language 1
    // where the object above followed language 0.
    VLCONFIG.mSku = 2;
    VLCONFIG.mLanguage = 1;
    EXPECT_EQ(vlGameSettings().GetSpeedometerUnits(0), 1);
}

TEST_F(ShellTest, SettingsSwitchesApply)
{
    argParseString("vl2.exe -controlcfg1=3 -controlcfg2=4 -nofeedback -nocinematics -subtitles");
    const vlGameSettings settings;
    EXPECT_EQ(settings.GetControllerConfig(0), 3);
    EXPECT_EQ(settings.GetControllerConfig(1), 4);
    EXPECT_EQ(settings.GetForceFeedback(0), 0);
    EXPECT_EQ(settings.GetCinematicCamera(0), 0);
    EXPECT_TRUE(settings.GetSubtitles());
}

TEST_F(ShellTest, SecondPlayerSlotHasItsOwnValuesOutsideTheStoredPart)
{
    vlGameSettings settings;
    settings.SetControllerConfig(1, 7);
    EXPECT_EQ(settings.GetControllerConfig(1), 7);
    EXPECT_EQ(settings.GetForceFeedback(0), 1);   // the next field of slot 0 is untouched
    EXPECT_EQ(settings.GetControllerConfig(0), 0);
    EXPECT_TRUE(settings.IsDirty());
    settings.SetCinematicCamera(-1, 0);            // no slot: the stored value
    EXPECT_EQ(settings.GetCinematicCamera(0), 0);
}

TEST_F(ShellTest, NameTagOcclusionIsKeptPerControllerOutsideTheSaveFile)
{
    vlGameSettings settings;
    std::uint8_t   before[vlGameSettings::kStoredSize];
    // A copy of the stored bytes taken before any change; the memcmp below proves that the
    // name-tag setters write none of them.
    vlGameSettings::CopyStored(before, settings.Stored());
    EXPECT_FALSE(settings.GetNameTagOcclusion(0));
    settings.SetNameTagOcclusion(1, true);
    EXPECT_TRUE(settings.GetNameTagOcclusion(1));
    EXPECT_FALSE(settings.GetNameTagOcclusion(0));
    settings.SetNameTagOcclusion(0, true);
    settings.SetNameTagOcclusion(1, false);
    EXPECT_TRUE(settings.GetNameTagOcclusion(-1));   // no slot: slot 0's
    EXPECT_FALSE(settings.GetNameTagOcclusion(1));
    EXPECT_FALSE(settings.IsDirty());
    EXPECT_EQ(std::memcmp(before, settings.Stored(), sizeof before), 0);

    // A player's entry reads its controller's slot.
    VLCONFIG.mPlayerSettings.SetNameTagOcclusion(1, true);
    vlPlayerConfig entry;
    entry.mSettingsSlot = 1;
    EXPECT_TRUE(entry.GetNameTagOcclusion());
    entry.mSettingsSlot = 0;
    EXPECT_FALSE(entry.GetNameTagOcclusion());
}

TEST_F(ShellTest, VolumesGoToTheNearestTenth)
{
    // 0.85 lies halfway and goes up to 0.9; -3 and 7 are outside the range and end at its limits,
    // 0 and 1.
    struct Case {
        float value, stored;
    } const cases[] = {{0.84f, 0.8f}, {0.85f, 0.9f}, {-3.0f, 0.0f}, {7.0f, 1.0f}, {0.31f, 0.3f}};
    for (const Case& c : cases) {
        vlGameSettings settings;
        settings.SetVolume(0, c.value);
        EXPECT_FLOAT_EQ(settings.GetVolume(0), c.stored) << c.value;
        EXPECT_FLOAT_EQ(settings.GetSquaredGain(0), c.stored * c.stored) << c.value;
    }
    vlGameSettings settings;
    settings.SetVolume(0, 0.78f);   // gives the current 0.8
    EXPECT_FALSE(settings.IsDirty());
    settings.SetVolume(2, 0.5f);
    EXPECT_TRUE(settings.IsDirty());
    EXPECT_TRUE(settings.AreGainsChanged());
}

TEST_F(ShellTest, NamesAndPhrasesAreCutAndDirtyOnlyWhenChanged)
{
    vlGameSettings settings;
    // Nine letters are cut to eight. The name field starts at stored byte 64, so its terminator is
    // at 64 + 8 = 72.
    settings.SetProfileName("ANNABELLA");
    EXPECT_STREQ(settings.GetProfileName(), "ANNABELL");
    EXPECT_EQ(settings.Stored()[72], 0);
    // The first name raised the flag, so it is lowered here to show that setting the same eight
    // letters leaves it down.
    settings.SetDirty(false);
    settings.SetProfileName("ANNABELL");
    EXPECT_FALSE(settings.IsDirty());
    // A phrase has 40 bytes with its terminator, so 39 letters stay and phrase 3, right behind it,
    // keeps its text.
    settings.SetChatPhrase(2, std::string(50, 'p').c_str());
    EXPECT_EQ(std::string(settings.GetChatPhrase(2)), std::string(39, 'p'));
    EXPECT_STREQ(settings.GetChatPhrase(3), "3");

    const std::uint16_t wide[] = {'A', 'n', 'n', 'a', 0};
    settings.SetWideProfileName(wide);
    std::uint16_t back[vlGameSettings::kWideProfileSize];
    settings.GetWideProfileName(back);
    EXPECT_EQ(back[3], 'a');
    EXPECT_EQ(back[4], 0);
    // The ten phrases fill stored bytes 73 to 472 (73 + 10 * 40 = 473), and the 16-bit name starts
    // at the next even offset, 474.
    EXPECT_EQ(coreLoadU16(settings.Stored() + 474), 'A');
}

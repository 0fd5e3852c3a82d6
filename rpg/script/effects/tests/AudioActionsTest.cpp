/*
 * Runs the sound actions and checks both what Execute returns and what can be seen from outside,
 * such as the size of the local player's outgoing network block or the state of the voice-over
 * stream. The fixture writes resource files into a data folder, rescans the shared sound and
 * surface lists, and then creates the session. Actions refer to sounds by list index, so a test
 * has to look its index up after the scan that adds the entry. The voice-over tests write their
 * own file and therefore do one more scan themselves.
 */
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/core/sound/speech/VoiceOverPlayer.h"
#include "rpg/core/sound/tests/SoundDeviceFixture.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/script/effects/AudioActions.h"
#include "rpg/script/tests/ScriptTestSupport.h"
#include "rpg/session/net/connections/GameConnection.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/textures/SurfaceType.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A session with its local player, the sounds door.wav and step.wav, and the surface types
// Generic, Stone and Wood.
class AudioActionTest : public DataFolderTest {
protected:
    // The files have to exist before the two scans, because the tests find their sounds and
    // surfaces by name in the lists that the scans fill.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        Put("Data/Sounds/door.wav", "");
        Put("Data/Sounds/step.wav", "");
        for (const char* surface : {"Generic", "Stone", "Wood"})
            Put(std::string("Data/Surface Types/") + surface + ".STY", "CSurfaceType\r\n{\r\n}\r\n");
        ScanGameSounds();
        SetUpSurfaceTypeList();
        m_session = std::make_unique<CTestLayerHolder>(800, 600);
    }
    void TearDown() override
    {
        // The session goes first. The lists are scanned again after the base class has finished,
        // so that they reflect what it leaves in place and not the files of this test.
        m_session.reset();
        DataFolderTest::TearDown();
        ScanGameSounds();
        SetUpSurfaceTypeList();
    }

    // Gives kNoIndex when the list has no entry of that name.
    static std::uint32_t Sound(const char* name) { return GetSoundList().FindIndexByName(name, kNoIndex); }
    // Tests compare two readings of this size, so growth means that something was queued for
    // player 0; the absolute number has no meaning here.
    std::uint32_t        SentToLocalPlayer() const
    {
        return m_session->GetPlayerConnection(0)->GetServerToClientBlock().GetSize();
    }

    std::unique_ptr<CLayerHolder> m_session;
};

}  // namespace

TEST_F(AudioActionTest, ASoundWithoutAPositionIsHeardByEveryPlayerAndOneListenerMustBeAPlayer)
{
    CPlaySoundAction play;
    play.ResetToDefaults();
    play.m_nSound = Sound("door.wav");
    CStr description;
    // The word passed in is cut from the class name, so CPlaySoundAction reads as "PlaySound",
    // followed by the name of the list entry.
    play.GetDescription(description, "Action");
    EXPECT_STREQ(description.GetCString(), "PlaySound 'door.wav'");

    play.m_Position = "";
    const std::uint32_t before = SentToLocalPlayer();
    // The four arguments are null: in its default mode the action needs neither a map nor an
    // instigator.
    EXPECT_TRUE(play.Execute(nullptr, nullptr, nullptr, nullptr));
    EXPECT_GT(SentToLocalPlayer(), before);

    // Heard by one player: no part, or a part that is no player's character, plays nothing.
    CLayer map;
    map.SetSize(256, 256);
    auto* monster = new CTestScriptPart;
    monster->ResetToDefaults();
    map.AddLayerPart(monster);
    play.m_nMultiplayer = CPlaySoundAction::kHeardByOne;
    // Read again after the first sound went out, so that the final comparison covers both refused
    // calls and nothing earlier.
    const std::uint32_t quiet = SentToLocalPlayer();
    EXPECT_FALSE(play.Execute(&map, nullptr, nullptr, nullptr));
    // This name resolves to the last Execute argument. The monster is therefore found, and the
    // refusal comes from its not being a player's character.
    play.m_Position = "$Instigator";
    EXPECT_FALSE(play.Execute(&map, nullptr, nullptr, monster));
    EXPECT_EQ(SentToLocalPlayer(), quiet);
}

TEST_F(AudioActionTest, TheFirstItemOfTheSurfaceChoosesTheSoundElseTheDefault)
{
    CPlaySoundBySurfaceTypeAction play;
    play.ResetToDefaults();
    // The count of 2 is written ahead of the items that the loop appends, so the two must change
    // together.
    std::string text = "CPlaySoundBySurfaceTypeAction\r\n{\r\n\tSound/Default Sound=door.wav\r\n"
                       "\tSound/Specializations=Array\r\n\t{\r\n\t\tArray Count=2\r\n";
    // Both items are for Stone, so their order decides: step.wav comes first and must win. If the
    // last match won, the result would be door.wav.
    for (const char* sound : {"step.wav", "door.wav"})
        text += std::string("\t\tArray Item=SyfaceTypeSoundItem\r\n\t\t{\r\n\t\t\tSurface Type=Stone\r\n\t\t\tSound=") +
                sound + "\r\n\t\t}\r\n";
    text += "\t}\r\n}\r\n";
    ASSERT_TRUE(LoadText(play, text));
    ASSERT_EQ(play.m_nItems, 2u);
    CNamedResourceList<CSurfaceType>& surfaces = GetSurfaceTypeList();
    EXPECT_EQ(play.ChooseSound(surfaces.GetAt(surfaces.FindIndexByName("Stone", kNoIndex))), Sound("step.wav"));
    // Wood is a known surface without an item, and null is no surface at all; both lead to the
    // default sound.
    EXPECT_EQ(play.ChooseSound(surfaces.GetAt(surfaces.FindIndexByName("Wood", kNoIndex))), Sound("door.wav"));
    EXPECT_EQ(play.ChooseSound(nullptr), Sound("door.wav"));
}

// A voice-over's entry names its file below the folder the list scans ("Levels"); the action
// plays that file.
TEST_F(AudioActionTest, AVoiceOverPlaysTheFileOfItsEntryBelowTheLevelsFolder)
{
    // The device is opened before the action runs because this test checks actual playback.
    CSoundSystem* sound = OpenTestSoundDevice();
    ASSERT_NE(sound, nullptr);
    // The file needs real wave data, since the stream must be playing when it is checked below.
    Put("Data/Levels/Town/Hello.wav", ConstantWaveFile(3000, 200));
    ScanVoiceovers();
    CPlayVOAction play;
    play.ResetToDefaults();
    play.m_nVoiceOver = GetVoiceoverList().FindIndexByName("Town/Hello.wav", kNoIndex);
    ASSERT_NE(play.m_nVoiceOver, kNoIndex);
    EXPECT_TRUE(play.Execute(nullptr, nullptr, nullptr, nullptr));
    ASSERT_NE(GetVoiceOverPlayer(), nullptr);
    EXPECT_TRUE(GetVoiceOverPlayer()->GetStream().IsPlaying());
    // The stream is stopped before the rest of the sounds, so that it is not left running into
    // TearDown.
    GetVoiceOverPlayer()->StopCurrent();
    sound->StopAll();
}

TEST_F(AudioActionTest, AVoiceOverIsRefusedWhileVoiceOversAreOff)
{
    Put("Data/Levels/Town/Hello.wav", "");
    ScanVoiceovers();
    CPlayVOAction play;
    play.ResetToDefaults();
    play.m_nVoiceOver = GetVoiceoverList().FindIndexByName("Town/Hello.wav", kNoIndex);
    ASSERT_NE(play.m_nVoiceOver, kNoIndex);
    // The index was just found to be valid, which rules out a missing entry as the reason for this
    // refusal.
    IniWriteInt(ConfigFileName, ConfigSection, "Play Voiceovers", 0);
    EXPECT_FALSE(play.Execute(nullptr, nullptr, nullptr, nullptr));
    // Switched on again before the second case, so that the setting cannot be what refuses the
    // missing index.
    IniWriteInt(ConfigFileName, ConfigSection, "Play Voiceovers", 1);
    play.m_nVoiceOver = kNoIndex;
    EXPECT_FALSE(play.Execute(nullptr, nullptr, nullptr, nullptr));
}

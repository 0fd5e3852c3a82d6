/*
 * Runs a session's start-up against a small data folder on disk and checks what it leaves behind:
 * rules, categories, cursors, folder lists, loading screens, controls, startup song, pre-loading,
 * and the message when a required file is gone. Tests that need extra files write them before
 * calling LoadResources, since start-up works from what is on disk by then. The lists, the music
 * mixer and the toolkit state are reached through global getters and are shared by the sessions,
 * so some tests unload or restore them by hand.
 */
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/core/sound/music/MusicList.h"
#include "rpg/core/sound/music/MusicMixer.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/animation/GrannyAnimationFile.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/rules/damage/DamageTypeDefinition.h"
#include "rpg/rules/damage/DeathBehaviors.h"
#include "rpg/screens/options/PlayerControls.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/world/holder/tests/SessionTestSupport.h"
#include "rpg/world/holder/tests/StartupDataFiles.h"
#include "rpg/world/holder/tests/StartupFixture.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/MapFileList.h"
#include "rpg/world/rules/Rules.h"
#include "rpg/world/textures/SurfaceType.h"
#include "rpg/world/textures/TextureLists.h"
#include "rpg/world/textures/WaterWarpEffectFrame.h"

#include "platform/granny/GlbSamples.h"
#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

TEST_F(StartupTest, ResourcesLoadAndNestedLoadingScreensShowThePicture)
{
    m_session->LoadResources(nullptr);
    ASSERT_NE(m_session->GetRules(), nullptr);
    EXPECT_STREQ(m_session->GetRules()->GetFirstMapName().GetCString(), "Start");
    // The categories in name order: Enemy, Neutral, Player, Player Friend.
    EXPECT_EQ(CLayerHolder::GetEnemyCategoryBit(), 1u << 0);
    // A category's bit is 1 shifted by its place in that order. Neutral takes place 1, so Player
    // at place 2 gives 4 and Player Friend at place 3 gives 8.
    EXPECT_EQ(CLayerHolder::GetPlayerCategoryBit(), 1u << 2);
    EXPECT_EQ(CLayerHolder::GetPlayerFriendCategoryBit(), 1u << 3);
    EXPECT_STREQ(GetGroundTextureList().GetFolder(), "Textures");

    // The pointer is cursor 0 and the mouse pointer's sequence; a cursor that is there is
    // taken, one that is not answers the pointer.
    CSequenceList& sequences = GetSequenceList();
    CSequence* pointer = sequences.GetAt(sequences.FindIndexByName("Pointer", 0));
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->GetFrameCount(), 1u);
    EXPECT_EQ(CMousePointer::GetInstance().GetCursorSequence(), pointer);
    EXPECT_EQ(GetCursorSequence(0), pointer);
    EXPECT_EQ(GetCursorSequence(1), sequences.GetAt(sequences.FindIndexByName("Text Cursor", 0)));
    EXPECT_NE(GetCursorSequence(1), pointer);
    EXPECT_EQ(GetCursorSequence(2), pointer);   // "Set X Cursor" is missing

    // The reference image: the loading picture as loaded, and an empty screen to tell it from.
    CFrame* picture = m_session->GetLoadingImage("Start");
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->SaveTga("reference.tga", 0));
    CFrame empty;
    empty.Create(800, 600, 16);
    ASSERT_TRUE(empty.SaveTga("empty.tga", 0));

    // The depth goes 1, 2, 1, 0 over the two pairs. The progress flag and the read hook of CObject
    // are set with the first begin and must last until the matching end, so an inner screen cannot
    // switch off the outer one's progress.
    m_session->BeginLoadingScreen("Start", true);
    EXPECT_TRUE(CLayerHolder::IsLoadingProgressActive());
    EXPECT_NE(CObject::GetReadHook(), nullptr);
    m_session->BeginLoadingScreen("Inner", false);
    m_session->EndLoadingScreen();
    EXPECT_TRUE(CLayerHolder::IsLoadingProgressActive());  // only the outermost pair clears it
    m_session->EndLoadingScreen();
    EXPECT_FALSE(CLayerHolder::IsLoadingProgressActive());
    EXPECT_EQ(CObject::GetReadHook(), nullptr);
    m_session->EndLoadingScreen();  // unbalanced: nothing
    EXPECT_EQ(m_session->GetLoadingDepth(), 0);

    // F10 writes the back buffer, which shows the loading picture, to the first free name.
    EXPECT_TRUE(m_session->OnCharacterTyped(25));
    // Two rounds of key press and draw are made so that the second finds name 00 taken and has to
    // move on to 01.
    m_session->Draw();
    EXPECT_TRUE(m_session->OnCharacterTyped(25));
    m_session->Draw();
    ASSERT_TRUE(std::filesystem::exists(m_root / "Data/Screen Shot 00.TGA"));
    EXPECT_TRUE(std::filesystem::exists(m_root / "Data/Screen Shot 01.TGA"));
    EXPECT_EQ(Get(m_root / "Data/Screen Shot 00.TGA"), Get(m_root / "Data/reference.tga"));
    // Equality with the reference alone would also pass if the loading picture had come out blank;
    // differing from the empty frame rules that out.
    EXPECT_NE(Get(m_root / "Data/Screen Shot 00.TGA"), Get(m_root / "Data/empty.tga"));
}

TEST_F(StartupTest, CannedObjectsAndCategoryDefinitionsLoadFromTheirFolders)
{
    m_session->LoadResources(nullptr);
    CNamedResourceList<CCannedObject>& canned = GetCannedObjectList();
    const std::uint32_t two = canned.FindIndexByName("Two", kNoIndex);
    ASSERT_NE(two, kNoIndex);
    const CCannedObject* object = canned.GetAt(two);
    ASSERT_NE(object, nullptr);
    auto* expression = static_cast<CExpression*>(object->GetObjectOfClass(CExpression::GetStaticClassInfo()));
    ASSERT_NE(expression, nullptr);
    float value = 0.0f;
    EXPECT_TRUE(expression->Evaluate(nullptr, value));
    EXPECT_EQ(value, 2.0f);

    CNamedResourceList<CCategoryDefinition>& categories = GetCategoryDefinitionList();
    ASSERT_EQ(categories.GetCount(), 4u);
    const CCategoryDefinition* enemy = categories.GetAt(categories.FindIndexByName("Enemy", kNoIndex));
    const CCategoryDefinition* player = categories.GetAt(categories.FindIndexByName("Player", kNoIndex));
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(player, nullptr);
    // The green channel alone tells the two cases apart: white has 255 there, while Enemy's own
    // colour has 0.
    EXPECT_EQ(enemy->m_MiniMapColor.GetGreen(), 0);
    EXPECT_EQ(player->m_MiniMapColor.GetGreen(), 255);  // white without a colour of its own
}

TEST_F(StartupTest, ListsGetTheirFoldersAndTheInterfaceItsResources)
{
    // Three maps and two files that must not count as maps. The upper-case extension of Cave.KIV
    // and the folder Town beside Town.kiv check that the scan ignores case in extensions and does
    // not take a folder for a map.
    Put("Data/Levels/Town.kiv", "");
    Put("Data/Levels/castle.kiv", "");
    Put("Data/Levels/Act2/Cave.KIV", "");
    Put("Data/Levels/Notes.txt", "");
    Put("Data/Levels/Town/Greeting.wav", "");
    const std::vector<std::uint8_t> heroFile = MakeSampleHeroModel(), walkFile = MakeSampleWalkAnimation();
    Put("Data/Resources/Models3D/Hero.MODEL.GR2", std::string(heroFile.begin(), heroFile.end()));
    Put("Data/Resources/Models3D/Walk01.ANIMATION.GR2", std::string(walkFile.begin(), walkFile.end()));
    m_session->LoadResources(nullptr);

    EXPECT_STREQ(GetGeneralObjectList().GetFolder(), "Resources");
    EXPECT_STREQ(GetDeathBehaviorList().GetFolder(), "Death Behaviors");
    EXPECT_STREQ(GetAnimatedTextureList().GetFolder(), "Animated Textures");
    // The animated textures take the ground textures' depth conversion.
    EXPECT_NE(GetAnimatedTextureList().GetLoadFilter().FindStep(FrameFilterConvertDepth), nullptr);
    EXPECT_STREQ(GetWaterWarpList().GetFolder(), "Water Warp Effects");
    EXPECT_STREQ(GetModelList().GetFolder(), "Models");
    EXPECT_STREQ(GetCharacterSlotTypeList().GetFolder(), "Resources");
    // The skeletal lists share "Resources/Models3D" and tell their files apart.
    CGrannyModelList& models = GetGrannyModelList();
    CGrannyAnimationList& animations = GetGrannyAnimationList();
    // Both files lie in one folder, so a list that ignored the .MODEL or .ANIMATION part of the
    // name would count 2 here. The item names keep the path below Resources and drop both
    // extensions.
    ASSERT_EQ(models.GetCount(), 1u);
    EXPECT_STREQ(models.GetItemName(0), "Models3D/Hero");
    ASSERT_EQ(animations.GetCount(), 1u);
    EXPECT_STREQ(animations.GetItemName(0), "Models3D/Walk01");
    CGrannyModelFile* hero = models.GetAt(0);
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->UpdatePose(*animations.GetAt(0), 7));
    models.UnloadAll();
    animations.UnloadAll();
    CMapFileList& maps = GetMapFileList();
    ASSERT_EQ(maps.GetCount(), 3u);
    EXPECT_EQ((std::set<std::string>{maps.GetItemName(0), maps.GetItemName(1), maps.GetItemName(2)}),
              (std::set<std::string>{"castle", "Town", "Act2/Cave"}));
    // Act2/Cave was just seen among the item names, so equal answers here mean that the lookup
    // ignores case and not that both lookups failed.
    EXPECT_EQ(maps.FindIndexByName("act2/cave", kNoIndex), maps.FindIndexByName("Act2/Cave", kNoIndex));
    // The pickers show the map of the subfolder inside a folder "Act2".
    CNameTree* tree = maps.GetNameTree();
    ASSERT_NE(tree, nullptr);
    CStr folder;
    for (std::uint32_t i = 0; i < tree->GetChildCount(tree->GetRoot()); ++i) {
        const TreeNode child = tree->GetChild(tree->GetRoot(), i);
        // Nodes below the map count stand for maps, here 0 to 2, and higher ones for folders. As
        // there is one folder at the root, the variable ends up with its name; had there been
        // none, it would keep no name and fail the check.
        if (child >= maps.GetCount()) tree->GetName(folder, child);
    }
    EXPECT_STREQ(folder.GetCString(), "Act2");
    EXPECT_TRUE(GetVoiceoverList().Contains("Town/Greeting.wav"));

    // The window tree draws into the back buffer, with the frames as icons and the interface
    // textures as the skin.
    EXPECT_NE(m_session->GetScreenWindow(), nullptr);
    EXPECT_EQ(GetToolkitState().iconList, &GetFrameList());
    EXPECT_EQ(GetToolkitState().skinFrameList, &GetInterfaceTextureList());
}

TEST_F(StartupTest, ASequenceListWithoutAChainTakesTheDefaultStepsAtItsFirstLoad)
{
    static CSequenceList list;  // the resource index keeps it until exit
    WriteCursorFile("Cache/Flames/Fire.seq16");
    list.SetFolder("Flames", "Flames", 0);
    // Checking one step before the first load shows that the chain found later was added by GetAt
    // and not by SetFolder.
    EXPECT_EQ(list.GetLoadFilter().FindStep(FrameFilterRunLength), nullptr);
    ASSERT_NE(list.GetAt(0), nullptr);
    for (const std::int32_t kind : {FrameFilterAlphaThreshold, FrameFilterTrim, FrameFilterUnpremultiply,
                                    FrameFilterConvertDepth, FrameFilterRunLength})
        EXPECT_NE(list.GetLoadFilter().FindStep(kind), nullptr) << kind;
}

namespace {

// A session that notes the controls it is given to set up, and whether the window tree was
// there by then.
class CControlsSession : public CTestLayerHolder {
public:
    CControlsSession() : CTestLayerHolder(800, 600) {}
    void SetUpControls(CPlayerControls* controls) override
    {
        // Every call is kept, so the test can compare the whole list and catch a second call as
        // well as a wrong pointer.
        m_SetUp.push_back(controls);
        // Read at the moment of the call, because afterwards the order of the two could no longer
        // be told.
        m_bWindowsFirst = GetScreenWindow() != nullptr;
    }
    std::vector<CPlayerControls*> m_SetUp;
    bool                          m_bWindowsFirst = false;
};

}  // namespace

TEST_F(StartupTest, TheLocalPlayersControlsAreSetUpOnceAtTheEnd)
{
    m_session.reset();
    auto session = std::make_unique<CControlsSession>();
    session->LoadResources(nullptr);
    ASSERT_NE(session->GetLocalPlayerControls(), nullptr);
    EXPECT_EQ(session->m_SetUp, std::vector<CPlayerControls*>{session->GetLocalPlayerControls()});
    EXPECT_TRUE(session->m_bWindowsFirst);
}

TEST_F(StartupTest, TheStartupSongIsTheMenuTrack)
{
    Put("Data/Music/Battle.wav", "");
    Put("Data/Music/Theme.wav", "");
    ASSERT_EQ(GetMusicList().ScanMusicFolder(), 2);
    // The song that is not the track's song already (song 0).
    const char* song = GetMusicList().GetName(1);
    Put("Data/Rules.txt", std::string("CRules\r\n{\r\n\tStartup Song=") + song + "\r\n}\r\n");
    m_session->LoadResources(nullptr);
    CMusicMixer& music = *CMusicMixer::GetInstance();
    // The track starts with song 0, so 1 can only come from the Startup Song line of the rules.
    EXPECT_EQ(music.GetTrackSong(CMusicMixerData::kAmbient), 1u);
    EXPECT_EQ(music.GetCurrentTrack(), CMusicMixerData::kAmbient);
    // The mixer and the music list outlive this test. The track is set back to song 0, and the
    // list is scanned again once the folder is gone so that it does not keep the two songs.
    music.SetTrackSong(CMusicMixerData::kAmbient, 0);
    std::filesystem::remove_all(m_root / "Data/Music");
    GetMusicList().ScanMusicFolder();
}

TEST_F(StartupTest, PreloadSwitchesLoadTexturesAndModelsDuringStartUp)
{
    Put("Data/Surface Types/Generic.STY", "CSurfaceType\r\n{\r\n}\r\n");  // a ground texture's default
    CFrame grass;
    grass.Create(8, 8, 16);
    WriteFrameFile("Cache/Textures/Grass.frm16", grass);
    WriteCursorFile("Cache/Animated Textures/Lava.seq16");
    // Two models are needed: model 0 is loaded in every case, so only model 1 can show what the
    // switch does.
    PutModel("Goblin");
    PutModel("Troll");
    const struct {
        int textures, models;
    } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.textures) + " " + std::to_string(c.models));
        IniWriteInt(ConfigFileName, ConfigSection, "Pre-load all textures", c.textures);
        IniWriteInt(ConfigFileName, ConfigSection, "Pre-load all models", c.models);
        // The lists outlive the session. Without unloading, the textures loaded by case 1 0 would
        // still be there in case 0 1, where they are expected not to be.
        GetGroundTextureList().UnloadAll();
        GetAnimatedTextureList().UnloadAll();
        GetModelList().UnloadAll();
        // Reset apart from the assignment below, which on its own would construct the new session
        // before destroying the old one.
        m_session.reset();  // start-up runs once in a session's life
        m_session = std::make_unique<CTestLayerHolder>(800, 600);
        m_session->LoadResources(nullptr);
        EXPECT_EQ(GetGroundTextureList().IsItemLoaded(0), c.textures != 0);
        EXPECT_EQ(GetAnimatedTextureList().IsItemLoaded(0), c.textures != 0);
        EXPECT_TRUE(GetModelList().IsItemLoaded(0));  // model 0 always
        EXPECT_EQ(GetModelList().IsItemLoaded(1), c.models != 0);
    }
}

TEST_F(StartupTest, MissingRequiredResourcesEndTheProgram)
{
    const struct {
        const char* file;
        const char* named;
    } cases[] = {
        {"Data/Categories/Entity Categories/Enemy.txt", "Enemy"},
        {"Data/Damage Types/Unavoidable.txt", "Unavoidable"},
        {"Data/Cache/Resources/Pointer.seq16", "Pointer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Kept in memory and put back at the end of the round, so that each case lacks just its
        // own file.
        const std::string kept = Get(m_root / c.file);
        std::filesystem::remove(m_root / c.file);
        // The sequence list is scanned again so that a removed Pointer.seq16 is no longer in its
        // index when start-up looks for it.
        GetSequenceList().Refresh();
        const auto exit = CatchProcessExit([&] { m_session->LoadResources(nullptr); });
        ASSERT_TRUE(exit.has_value());
        // An exit alone could have another cause; the name in the message box ties it to the file
        // taken away.
        EXPECT_NE(LastMessageBox().text.find(c.named), std::string::npos) << LastMessageBox().text;
        Put(c.file, kept);
    }
}

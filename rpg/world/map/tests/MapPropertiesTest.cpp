/*
 * Checks the map properties that refer to something outside the map text: game types and team
 * models stored by name, ambient sounds tied to a part, shakes, active paths and the way-point
 * graph. Texts are loaded through LoadMapText, changed in code where needed, then written and read
 * again as text and as binary. The game-type table, the chosen game type, the random generator and
 * the debug switches are shared by the whole program, so the order of setup, seeding and reset
 * matters. Other tests cover the flag masks of the part queries and the size of the visibility
 * maps.
 */
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/models/ModelList.h"
#include "rpg/session/gametypes/GameType.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/PathPointListListCache.h"
#include "rpg/world/map/TeamInfo.h"
#include "rpg/world/map/sounds/AmbientSound.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/tests/EntityTestModels.h"
#include "rpg/world/tests/WorldTestParts.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include "rpg/core/maths/R250Random.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string MapText(const std::string& body) { return "CLayerSaveData\r\n{\r\n" + body + "}\r\n"; }

std::optional<UINT> LoadMapText(CLayer& map, const std::string& text, StreamMode mode = StreamMode::File)
{
    return CatchProcessExit([&] {
        ReadFromMemory(text, mode, [&](CObjectFileStream& stream) { return map.LoadFromStream(stream); });
    });
}

std::string WriteMap(const CLayer& map, StreamMode mode = StreamMode::File)
{
    return WriteToMemory(mode, [&](CObjectFileStream& stream) { map.WriteText(stream); });
}

// The game types are a bit mask over the table: bit 0 is "QuestMode" and bit 1 "DeathMatch", so 3
// puts the part in both.
CTestBoxPart* AddBox(CLayer& map, const char* name, float x, float y, std::uint32_t gameTypes = 0)
{
    auto* part = new CTestBoxPart;
    part->ResetToDefaults();
    part->SetName(name);
    part->SetPosition(x, y);
    part->SetGameTypes(gameTypes);
    map.AddLayerPart(part);
    return part;
}

// The game-type table holds "QuestMode" and "DeathMatch" for the test; the defaults that depend on
// the table are taken before it is filled, as the program takes them before any map is read.
class MapGameTypes : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestBoxPart settle;
        settle.ResetToDefaults();
        // The order of adding sets the indices the tests rely on: 0 for "QuestMode" and 1 for
        // "DeathMatch".
        GetGameTypeTable().AddItem("QuestMode");
        GetGameTypeTable().AddItem("DeathMatch");
    }
    void TearDown() override
    {
        // Both values outlive the test. A choice left at 0 would override the default game type of
        // the maps in later tests; -1 means that none is chosen.
        GetGameTypeTable().UnloadAll();
        SetChosenGameType(-1);
    }
};

// Two slots, the second without an object, to show that empty slots keep their place. Property
// names have to match the registered ones letter by letter, "Abient Radius" included, as an
// unknown name ends the load.
const std::string kAmbientSound =
    "Ambient Sounds=Array\r\n{\r\nItem Count=2\r\nAmbient Sound=CAmbientSound\r\n{\r\nAmbient Sound Index=3\r\n"
    "Abient Radius=40\r\nFade Out Radius=300\r\nMuted=1\r\nShouldBePlaying=1\r\n}\r\nAmbient Sound=\r\n}\r\n";

}  // namespace

TEST_F(MapGameTypes, NewMapValuesReadAndRoundTripInTextAndBinary)
{
    CLayer loaded;
    // (The default of 5 suggested players reads back as 4: a value the map sets keeps the bytes.)
    ASSERT_FALSE(LoadMapText(loaded, MapText("Width=256\r\nHeight=256\r\nSuggested Num Players=3\r\n"
                                             "Default Game Type=DeathMatch\r\n" + kAmbientSound)));
    CLayerSaveData& data = loaded.GetSaveData();
    EXPECT_EQ(data.GetDefaultGameType(), 1u);
    ASSERT_EQ(data.GetAmbientSoundCount(), 2u);
    const CAmbientSound* sound = data.GetAmbientSound(0);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->m_nSoundIndex, 3);
    EXPECT_EQ(sound->m_fFadeOutRadius, 300.0f);
    EXPECT_TRUE(sound->m_bMuted && sound->m_bShouldBePlaying);
    EXPECT_EQ(data.GetAmbientSound(1), nullptr);  // an empty slot stays empty

    // The shake, the paths and the box are set in code after the load, so that the writers below
    // have running state to save and not just values from the text.
    CLengthEnvelope pixels;
    pixels.ResetToDefaults();
    pixels.SetRamp(12.0f, 2.0f, 5.0f, 0);
    loaded.StartShake(2.0f, pixels);
    CPointList* path = data.GetActivePaths()->AcquireList();
    path->AddPoint({10, 20});
    path->AddPoint({30, 40});
    data.GetActivePaths()->AcquireList();  // a second path in use at once
    AddBox(loaded, "box", 40, 40, 3);

    for (StreamMode mode : {StreamMode::File, StreamMode::SavedGame}) {
        const std::string first = WriteMap(loaded, mode);
        for (const char* line : {"Default Game Type=DeathMatch", "Pixels To Shake=CLengthEnvelope",
                                 "Active Paths=CPathPointListListCache", "Ambient Sound=CAmbientSound"})
            EXPECT_NE(first.find(line), std::string::npos) << line;
        CLayer again;
        ASSERT_FALSE(LoadMapText(again, first, mode));
        EXPECT_EQ(WriteMap(again, mode), first);
        EXPECT_EQ(again.GetSaveData().m_PixelsToShake.GetStartValue(), 12.0f);
        ASSERT_NE(again.GetSaveData().FindActivePaths(), nullptr);
        EXPECT_EQ(again.GetSaveData().FindActivePaths()->GetCount(), 2u);
    }

    // A map without a name has no way-point cache: each load builds its graph, on a jittered
    // grid. The same seed makes the two builds equal.
    g_SecondRandom.Seed(5);
    loaded.LoadWayPointMap(1u << 20);  // far more bytes than the grid has places
    const std::string binary = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& s) { loaded.WriteBinary(s); });
    // Seeded again right before the load, because the first build has used up numbers from the
    // generator. Without this the second graph would get other jitter and the two outputs would
    // differ.
    g_SecondRandom.Seed(5);
    CLayer fromBinary;
    ASSERT_TRUE(ReadFromMemory(binary, StreamMode::SavedGame, [&](CObjectFileStream& s) { return fromBinary.LoadBinary(s); }));
    EXPECT_EQ(WriteMap(fromBinary), WriteMap(loaded));
    // Comparing the binary bytes as well catches values that the text form does not write.
    EXPECT_EQ(WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& s) { fromBinary.WriteBinary(s); }), binary);
}

TEST_F(MapGameTypes, AGameTypeTheTableLacksReadsAsNone)
{
    CLayer map;
    ASSERT_FALSE(LoadMapText(map, MapText("Default Game Type=Capture The Flag\r\n")));
    // A name missing from the table does not end the load, unlike an unknown property name; the
    // map just has no default game type.
    EXPECT_EQ(map.GetSaveData().GetDefaultGameType(), kNoIndex);
    EXPECT_EQ(map.GetCurrentGameType(), kNoIndex);
    AddBox(map, "kept", 10, 10, 0);
    map.RemovePartsNotInGameType();  // no game type to judge by: every part stays
    CObjectList parts;
    // The first mask names flags a part must have, the second flags it must not have. Leaving out
    // parts marked for deletion makes the count of 1 prove that the box was not marked.
    map.FindLayerPartsInArea(parts, RECT{0, 0, 100, 100}, RectKind::kSorting, 0, LayerPartFlags::kMarkedForDeletion, 0);
    EXPECT_EQ(parts.GetCount(), 1u);
    parts.Clear();
}

TEST_F(MapGameTypes, PartsOfOtherGameTypesAreFlaggedForDeletion)
{
    CLayer map;
    ASSERT_FALSE(LoadMapText(map, MapText("Width=256\r\nHeight=256\r\nDefault Game Type=DeathMatch\r\n")));
    // The map's default has index 1, so its bit is 2: 1 & 2 is 0 and "quest" is marked, while 2 &
    // 2 and 3 & 2 are not 0. With the chosen index 0 the bit is 1, and 2 & 1 = 0 marks "match".
    // "both" passes each time.
    CTestBoxPart* quest = AddBox(map, "quest", 10, 10, 1);
    CTestBoxPart* match = AddBox(map, "match", 50, 50, 2);
    CTestBoxPart* both = AddBox(map, "both", 90, 90, 3);
    map.RemovePartsNotInGameType();  // the map's default: DeathMatch
    // The parts are only marked, not freed, so the pointers from AddBox can still be used after
    // the call.
    EXPECT_TRUE(quest->HasFlags(LayerPartFlags::kMarkedForDeletion));
    EXPECT_FALSE(match->HasFlags(LayerPartFlags::kMarkedForDeletion));

    SetChosenGameType(0);  // the session's choice wins over the map's default
    map.RemovePartsNotInGameType();
    EXPECT_TRUE(match->HasFlags(LayerPartFlags::kMarkedForDeletion));
    EXPECT_FALSE(both->HasFlags(LayerPartFlags::kMarkedForDeletion));
}

TEST(MapParts, AreaAndRadiusQueriesApplyTheFlagMasks)
{
    CLayer map;
    ASSERT_TRUE(map.SetSize(512, 512));
    std::vector<std::string> log;
    // Each part gets an AI that writes what it receives to the shared log under its label and
    // gives the set answer to a message.
    auto addListening = [&](const char* name, float x, float y, bool answer) {
        CTestBoxPart* part = AddBox(map, name, x, y);
        auto* ai = new CTestAI;
        ai->ResetToDefaults();
        ai->m_pLog = &log;
        ai->m_label = name;
        ai->m_bAnswer = answer;
        part->AddAI(ai);
        return part;
    };
    addListening("near", 100, 100, false);
    CTestBoxPart* hidden = addListening("hidden", 110, 100, true);
    hidden->RemoveFlags(LayerPartFlags::kVisible);
    addListening("far", 400, 400, true);

    CObjectList found;
    map.FindLayerPartsInArea(found, RECT{0, 0, 200, 200}, RectKind::kSorting, LayerPartFlags::kVisible, 0, 0);
    ASSERT_EQ(found.GetCount(), 1u);
    EXPECT_STREQ(static_cast<CLayerPart*>(found[0])->GetName(), "near");
    found.Clear();

    CMessage message("Map Test Message");
    // The result tells whether some part that was reached answered true. With kVisible required
    // only "near" is reached, and it answers false; without the mask "hidden" is reached too.
    EXPECT_FALSE(map.SendMessageToPartsInArea(&message, RECT{0, 0, 200, 200}, LayerPartFlags::kVisible, 0, 0));
    EXPECT_TRUE(map.SendMessageToPartsInArea(&message, RECT{0, 0, 200, 200}, 0, 0, 0));  // "hidden" answers
    // The two sends above have filled the log, so it is emptied for the count below to cover the
    // radius send alone.
    log.clear();
    map.SendMessageToPartsInRadius(&message, SFloatPoint{100, 100}, 50, 0, LayerPartFlags::kMarker, 0);
    // "near" is 0 and "hidden" 10 away from the centre, both within 50; "far" is about 424 away.
    EXPECT_EQ(log.size(), 2u);
    for (const std::string& entry : log) EXPECT_EQ(entry.find("far"), std::string::npos) << entry;
}

TEST(MapDebug, ShowAIsAndNetworkGameAreProgramWide)
{
    // The switches are static, so each is set back to false for the tests that follow.
    CLayer::SetShowAIs(true);
    EXPECT_TRUE(CLayer::IsShowAIsEnabled());
    CLayer::SetShowAIs(false);
    EXPECT_FALSE(CLayer::IsShowAIsEnabled());
    CLayer::SetNetworkGame(true);
    EXPECT_TRUE(CLayer::IsNetworkGame());
    CLayer::SetNetworkGame(false);
    EXPECT_FALSE(CLayer::IsNetworkGame());
}

TEST(MapTerrain, RowZeroMakesTheVisibilityMapsCleared)
{
    CLayer map;
    ASSERT_FALSE(LoadMapText(map, MapText("Width=192\r\nHeight=64\r\nPlasma Ground=CPlasmaTileMap\r\n{\r\n"
                                          "Elevations Row 0=0A0B0C\r\n}\r\n")));
    const CPlasmaTileMap& ground = *map.GetSaveData().GetTerrain();
    // A map of 192 x 64 has 192 / 64 + 1 = 4 columns and 64 / 64 + 1 = 2 rows, hence 8 entries.
    // The text has no visibility rows, so elevation row 0 alone has to create both maps at full
    // size.
    EXPECT_EQ(ground.GetVisibilityMap(), std::vector<std::uint8_t>(8, 0));
    EXPECT_EQ(ground.GetPreviousVisibilityMap(), std::vector<std::uint8_t>(8, 0));
    EXPECT_EQ(ground.GetElevationMap()[2], 0x0C);
}

class MapTeams : public EntityModels {};

TEST_F(MapTeams, TheTeamModelIsWrittenByNameAndUnknownOnesReadAsTheFallback)
{
    AddModel("Goblin", {{"Stand", 1, 1}});
    AddModel("Orc", {{"Stand", 1, 1}});
    // The text sets 2 suggested players because the default of 5 would be read back as 4, and the
    // written texts compared below would then differ.
    auto team = [](const char* model) {
        return MapText(std::string("Width=128\r\nHeight=128\r\nSuggested Num Players=2\r\nTeam Info=Array\r\n{\r\nItem Count=1\r\nTeam Info=CTeamInfo\r\n{\r\n"
                                   "Spawn Point Name=Gate\r\nModel Type=") + model + "\r\n}\r\n}\r\n");
    };
    CLayer map;
    ASSERT_FALSE(LoadMapText(map, team("Orc")));
    ASSERT_EQ(map.GetSaveData().GetTeamCount(), 1u);
    // The team holds an index into the model list while the file holds the name, so a saved map
    // does not depend on the order in which models are added.
    EXPECT_EQ(map.GetSaveData().GetTeam(0)->m_nModelType, FindModel("Orc"));

    const std::string text = WriteMap(map);
    EXPECT_NE(text.find("Model Type=Orc"), std::string::npos);
    CLayer again;
    ASSERT_FALSE(LoadMapText(again, text));
    EXPECT_EQ(WriteMap(again), text);
    const std::string binary = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& s) { map.WriteBinary(s); });
    CLayer fromBinary;
    ASSERT_TRUE(ReadFromMemory(binary, StreamMode::SavedGame, [&](CObjectFileStream& s) { return fromBinary.LoadBinary(s); }));
    EXPECT_EQ(WriteMap(fromBinary), text);

    CLayer unknown;  // a model the list lacks reads as its fallback entry
    ASSERT_FALSE(LoadMapText(unknown, team("Troll")));
    EXPECT_STREQ(GetModelList().GetItemName(unknown.GetSaveData().GetTeam(0)->m_nModelType), "!Unknown Model");
}

TEST(MapAmbientSounds, ASoundFollowsItsPartThroughASavedGameAndForgetsItWhenItGoes)
{
    CLayer map;
    ASSERT_FALSE(LoadMapText(map, MapText("Width=256\r\nHeight=256\r\n" + kAmbientSound)));
    CAmbientSound* sound = map.GetSaveData().GetAmbientSound(0);
    ASSERT_NE(sound, nullptr);
    sound->SetParentActor(AddBox(map, "waterfall", 50, 50));
    EXPECT_EQ(sound->GetOwningMap(), &map);

    // The parent link has to survive both forms: the first round writes text, the second binary.
    for (const bool binary : {false, true}) {
        const std::string saved = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& s) {
            binary ? map.WriteBinary(s) : map.WriteText(s);
        });
        CLayer loaded;
        ASSERT_FALSE(CatchProcessExit([&] {
            ReadFromMemory(saved, StreamMode::SavedGame, [&](CObjectFileStream& s) {
                return binary ? loaded.LoadBinary(s) : loaded.LoadFromStream(s);
            });
        }));
        CAmbientSound* again = loaded.GetSaveData().GetAmbientSound(0);
        ASSERT_NE(again, nullptr);
        CLayerPart* parent = again->GetParentActor();
        // A load that failed or lost the link ends the test here, before the name is read through
        // the pointer.
        ASSERT_NE(parent, nullptr) << binary;
        EXPECT_STREQ(parent->GetName(), "waterfall");
        // The parent belongs to the loaded map, so deleting it there leaves the first map's sound
        // and its waterfall as they were for the next round.
        loaded.DeleteLayerPart(parent);
        EXPECT_EQ(again->GetParentActor(), nullptr) << binary;
    }
    CLayerPart* waterfall = sound->GetParentActor();
    // The notice alone has to clear the link: the part is not deleted here and is still on the
    // map.
    waterfall->Publish("Dying");
    EXPECT_EQ(sound->GetParentActor(), nullptr);
}

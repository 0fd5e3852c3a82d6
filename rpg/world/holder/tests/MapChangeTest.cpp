// Map changes through the game's session: relocations and teleports that scripts run, carried
// out by the session's next update.

#include "rpg/ai/base/TemporaryTaskAI.h"
#include "rpg/ai/movement/CompanionManagerAI.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/script/NonInteractiveSequence.h"
#include "rpg/script/PointOfInterestActions.h"
#include "rpg/script/RelocateActions.h"
#include "rpg/screens/hud/ScrollingMessages.h"
#include "rpg/session/EntityBehaviorWarpEffect.h"
#include "rpg/session/QURNLayerHolder.h"
#include "rpg/session/net/GameConnection.h"
#include "rpg/world/MapFileList.h"
#include "rpg/world/PointOfInterest.h"
#include "rpg/world/PointOfInterestManager.h"
#include "rpg/world/PointsOfInterestStates.h"
#include "rpg/world/entities/CameFromRecord.h"
#include "rpg/world/holder/tests/StartupFixture.h"
#include "rpg/world/parts/InternalRelocateCompanionHolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

namespace {

constexpr float kStep = 1.0f / 30.0f;
constexpr std::uint32_t kPointB = 1;
constexpr std::uint32_t kPointC = 2;

// The game's session, spawning one box walker per party member on the player's side, named
// "Player1", "Player2" ...
class CMapChangeSession : public CQURNLayerHolder {
public:
    CMapChangeSession() : CQURNLayerHolder(800, 600) {}

    void SpawnPlayers(CLayer* map, std::int32_t party, const char* spawn, std::int32_t) override
    {
        for (std::int32_t i = 0; i < party; ++i) {
            auto* character = new CBoxWalker;
            character->ResetToDefaults();
            character->SetOwningPlayer(i);
            character->SetName(("Player" + std::to_string(i + 1)).c_str());
            character->AddFlags(GetPlayerCategoryBit());
            map->AddLayerPart(character);
            GetPlayerCharacters().Add(character);
            PlaceCharacterAtSpawnPoint(character, map, spawn, nullptr);
        }
    }
};

// Two maps, Demo1 (with "Start Here" at (300, 300)) and Demo2 (at (700, 500)), the sound
// "Teleporter.wav", and a started game on Demo1 with its player character at (350, 320).
class MapChangeTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // Three points of interest: A (no point), B (Demo1's area) and C (Demo2's, arriving at
        // "Start Here").
        for (const char* point : {"A", "B", "C"})
            Put(std::string("Data/Resources/Interface/World Map/") + point + ".PointOfInterest.txt",
                std::string("CPointOfInterest\r\n{\r\n\tMain Map File Name=") + (*point == 'B' ? "Demo1" : "Demo2") +
                    "\r\n\tMain Spawn Point=Start Here\r\n}\r\n");
        GetPointsOfInterest().Refresh();
        for (const auto& [name, x, y] : {std::tuple{"Demo1", 300.0f, 300.0f}, std::tuple{"Demo2", 700.0f, 500.0f}}) {
            std::unique_ptr<CLayer> map(NewMap(name, 2048, 2048));
            AddBox(*map, "Start Here", x, y);
            SetPointOfInterestAffiliation(*map, std::string(name) == "Demo1" ? kPointB : kPointC);
            ASSERT_TRUE(map->SaveToFile((std::string("Levels/") + name + ".kiv").c_str(), true));
        }
        Put("Data/Sounds/Teleporter.wav", "");
        WriteCursorFile("Cache/Resources/Noninteractive Sequence Playing.seq16");  // white, 8 by 8
        ScanGameSounds();
        m_session.reset();
        m_session = std::make_unique<CMapChangeSession>();
        m_session->LoadResources(nullptr);
        ASSERT_TRUE(m_session->StartNewGame(1, "Demo1", "Start Here", 0));
        m_player = m_session->GetFirstPlayerCharacter();
        ASSERT_NE(m_player, nullptr);
        m_player->SetMapPositionXY(350.0f, 320.0f);
    }
    void TearDown() override
    {
        CNonInteractiveSequence::SetActive(nullptr);
        CPointOfInterestManager::Get().ClearWorldMapRequest();
        StartupTest::TearDown();
        ScanGameSounds();  // the folder is gone: no sounds
        GetPointsOfInterest().Refresh();
    }

    CLayer* Current() const { return m_session->GetCurrentActiveLayer(); }
    std::string CurrentName() const { return Current() ? Current()->GetName() : ""; }
    static SFloatPoint At(const CLayerPart& part)
    {
        SFloatPoint at;
        part.GetMapPosition(at);
        return at;
    }
    // A friend of the player's side on the current map that follows the player.
    CBoxWalker* AddCompanion(float x, float y)
    {
        auto* companion = new CBoxWalker;
        companion->ResetToDefaults();
        companion->AddFlags(CLayerHolder::GetPlayerFriendCategoryBit() | LayerPartFlags::kActive);
        companion->SetMapPositionXY(x, y);
        auto* manager = new CCompanionManagerAI;
        manager->ResetToDefaults();
        manager->SetPartToFollow(m_player);
        companion->AddAI(manager);
        Current()->AddLayerPart(companion);
        return companion;
    }
    static std::unique_ptr<CRelocateAction> Relocation(const char* map, const char* spawn)
    {
        return std::make_unique<CRelocateAction>(map, spawn, 0.0f, 0.0f, kMapCachingProbablySoon);
    }

    CLayerPart* m_player = nullptr;
};

}  // namespace

TEST_F(MapChangeTest, ARelocationMovesThePartyAtTheNextUpdateAndReturnBringsThePlayerBack)
{
    CLayer* demo1 = Current();
    CBoxWalker* companion = AddCompanion(380.0f, 330.0f);
    CLayerPart* trigger = AddBox(*demo1, "Gate", 340.0f, 320.0f);
    const auto relocation = Relocation("Demo2", "Start Here");
    EXPECT_TRUE(relocation->Execute(demo1, trigger, nullptr, m_player));

    // Requested: nobody has moved yet, the companion waits in the player's holder.
    EXPECT_TRUE(m_session->HasPendingMapChange());
    EXPECT_EQ(m_player->GetMap(), demo1);
    EXPECT_FALSE(demo1->GetSortList().Contains(companion, true));
    EXPECT_NE(m_player->FindAI(CInternalRelocateCompanionHolder::GetStaticClassInfo(), false), nullptr);
    const SCameFrom record = GetCameFrom(*AsAnimatedEntity(m_player));
    EXPECT_STREQ(record.m_Map.GetCString(), "Demo1");
    EXPECT_FLOAT_EQ(record.m_fX, 350.0f);
    EXPECT_FLOAT_EQ(record.m_fY, 320.0f);

    m_session->Update(kStep);
    EXPECT_FALSE(m_session->HasPendingMapChange());
    EXPECT_EQ(CurrentName(), "Demo2");
    EXPECT_EQ(m_player->GetMap(), Current());
    EXPECT_FLOAT_EQ(At(*m_player).x, 700.0f);
    EXPECT_FLOAT_EQ(At(*m_player).y, 500.0f);
    EXPECT_EQ(companion->GetMap(), Current());
    EXPECT_TRUE(companion->HasFlags(LayerPartFlags::kActive));

    // "$return" requests the map it came from, at the recorded position.
    auto back = Relocation("Demo2", "$return");
    EXPECT_TRUE(back->Execute(Current(), nullptr, nullptr, m_player));
    m_session->Update(kStep);
    EXPECT_EQ(CurrentName(), "Demo1");
    EXPECT_EQ(Current(), demo1);  // the map left stays listed, with its state
    EXPECT_FLOAT_EQ(At(*m_player).x, 350.0f);
    EXPECT_FLOAT_EQ(At(*m_player).y, 320.0f);
    EXPECT_EQ(companion->GetMap(), demo1);
}

TEST_F(MapChangeTest, ReturningToAPlaceOnTheSameMapMovesAtOnceAndRelativePositionsKeepTheirOffset)
{
    CLayer* demo1 = Current();
    CLayerPart* trigger = AddBox(*demo1, "Gate", 320.0f, 320.0f);
    // 30 pixels right of the trigger: 30 pixels right of the spawn point on arrival.
    auto hop = std::make_unique<CRelocateAction>("Demo1", "", 0.0f, 0.0f, kMapCachingProbablySoon);
    hop->m_nNewMapName = kNoIndex;  // no map: a move on this map
    hop->m_NewLocation = "Start Here";
    hop->m_bRelativePosition = 1;
    EXPECT_TRUE(hop->Execute(demo1, trigger, nullptr, m_player));
    EXPECT_FALSE(m_session->HasPendingMapChange());
    EXPECT_FLOAT_EQ(At(*m_player).x, 330.0f);
    EXPECT_FLOAT_EQ(At(*m_player).y, 300.0f);

    auto back = Relocation("Demo2", "$return");
    EXPECT_TRUE(back->Execute(demo1, nullptr, nullptr, m_player));
    EXPECT_FALSE(m_session->HasPendingMapChange());
    EXPECT_FLOAT_EQ(At(*m_player).x, 350.0f);
    EXPECT_FLOAT_EQ(At(*m_player).y, 320.0f);
}

TEST_F(MapChangeTest, RefusedMapChangesLeaveTheMoverAndItsCompanionsAsTheyWere)
{
    CLayer* demo1 = Current();
    CBoxWalker* companion = AddCompanion(380.0f, 330.0f);
    const auto unchanged = [&](const char* label) {
        EXPECT_FALSE(m_session->HasPendingMapChange()) << label;
        EXPECT_EQ(companion->GetMap(), demo1) << label;
        EXPECT_TRUE(GetCameFrom(*AsAnimatedEntity(m_player)).m_Map.IsEmpty()) << label;
    };

    // A cut scene: reported, counted as done, nothing requested.
    auto* scene = new CNonInteractiveSequence;
    scene->ResetToDefaults();
    CNonInteractiveSequence::SetActive(scene);
    EXPECT_TRUE(Relocation("Demo2", "Start Here")->Execute(demo1, nullptr, nullptr, m_player));
    unchanged("cut scene");
    CNonInteractiveSequence::SetActive(nullptr);

    // A map file that went missing: two on-screen messages.
    std::filesystem::remove(m_root / "Data/Levels/Demo2.kiv");
    const std::uint32_t shown = m_session->GetScrollingMessages().GetCount();
    EXPECT_FALSE(Relocation("Demo2", "Start Here")->Execute(demo1, nullptr, nullptr, m_player));
    ASSERT_EQ(m_session->GetScrollingMessages().GetCount(), shown + 2);
    EXPECT_STREQ(m_session->GetScrollingMessages().GetText(shown), "File Not found");
    EXPECT_STREQ(m_session->GetScrollingMessages().GetText(shown + 1), "Demo2");
    unchanged("missing map");
}

TEST_F(MapChangeTest, APartyThatIsNotGatheredOrAlreadyLeavingIsNotReadyUnlessTheRulesAreIgnored)
{
    CLayer* demo1 = Current();
    // A second player character far away: 400 pixels down is 561 once the view's squash is undone.
    auto* straggler = new CBoxWalker;
    straggler->ResetToDefaults();
    straggler->AddFlags(CLayerHolder::GetPlayerCategoryBit());
    straggler->SetMapPositionXY(350.0f, 720.0f);
    demo1->AddLayerPart(straggler);
    m_session->GetPlayerCharacters().Add(straggler);

    auto relocation = Relocation("Demo2", "Start Here");
    EXPECT_FALSE(relocation->Execute(demo1, nullptr, nullptr, m_player));
    EXPECT_FALSE(m_session->HasPendingMapChange());
    EXPECT_TRUE(GetCameFrom(*AsAnimatedEntity(m_player)).m_Map.IsEmpty());

    relocation->m_bIgnorePartyReadyRules = 1;
    EXPECT_TRUE(relocation->Execute(demo1, nullptr, nullptr, m_player));
    EXPECT_TRUE(m_session->HasPendingMapChange());

    // A second request while one waits is refused when the rules hold.
    straggler->SetMapPositionXY(350.0f, 330.0f);
    EXPECT_FALSE(Relocation("Demo1", "Start Here")->Execute(demo1, nullptr, nullptr, m_player));
}

TEST_F(MapChangeTest, ATeleportWarpsTheInstigatorAndPlaysItsSoundEvenWhenNothingMoves)
{
    CLayer* demo1 = Current();
    CTeleportAction teleport;
    teleport.ResetToDefaults();
    // A warp-in behaviour by default, with its simple warp effect.
    ASSERT_NE(teleport.m_pWarpBehavior, nullptr);
    EXPECT_TRUE(teleport.m_pWarpBehavior->IsKindOf(CEntityBehaviorWarpEffect::GetStaticClassInfo()));
    // "Player#2" is taken as the first player, and stays so in the action.
    teleport.m_WhoToSwitch = "player#2";
    teleport.m_NewLocation = "Nowhere";
    teleport.m_nNewMapName = kNoIndex;
    CMessageBlock& toLocal = m_session->GetPlayerConnection(0)->GetServerToClientBlock();
    const std::uint32_t before = toLocal.GetSize();
    teleport.Execute(demo1, nullptr, nullptr, m_player);
    EXPECT_STREQ(teleport.m_WhoToSwitch.GetCString(), "Player1");
    EXPECT_GT(toLocal.GetSize(), before);  // the teleporter's sound, for the local player
    EXPECT_EQ(AsAnimatedEntity(m_player)->GetFadeFactor(0), 0.0f);
    EXPECT_FALSE(m_player->HasFlags(LayerPartFlags::kVisible));
    EXPECT_NE(m_player->FindAI(CTemporaryTaskAI::GetStaticClassInfo(), false), nullptr);
    // The warp takes its second; then the player is seen again and the task is gone.
    for (int i = 0; i < 40; ++i) m_session->Update(kStep);
    EXPECT_EQ(AsAnimatedEntity(m_player)->GetFadeFactor(0), 1.0f);
    EXPECT_TRUE(m_player->HasFlags(LayerPartFlags::kVisible));
    EXPECT_EQ(m_player->FindAI(CTemporaryTaskAI::GetStaticClassInfo(), false), nullptr);

    // To the other map: the warp runs there once the next update has moved the player.
    teleport.m_nNewMapName = GetMapFileList().FindIndexByName("Demo2", kNoIndex);
    teleport.m_NewLocation = "Start Here";
    EXPECT_TRUE(teleport.Execute(demo1, nullptr, nullptr, m_player));
    m_session->Update(kStep);
    EXPECT_EQ(CurrentName(), "Demo2");
    EXPECT_FLOAT_EQ(At(*m_player).x, 700.0f);
}

TEST_F(MapChangeTest, WhileACutScenePlaysADrawnFrameShowsItsIndicatorAtTheTopLeft)
{
    const auto topLeft = [&] {
        m_session->Draw();
        const CFrame& drawn = *m_session->GetBackBuffer();
        return static_cast<std::uint32_t>(drawn.GetPixels()[0] | drawn.GetPixels()[1] << 8);
    };
    EXPECT_NE(topLeft(), 0xFFFFu);
    auto* scene = new CNonInteractiveSequence;
    scene->ResetToDefaults();
    CNonInteractiveSequence::SetActive(scene);
    EXPECT_EQ(topLeft(), 0xFFFFu);
}

TEST_F(MapChangeTest, GoingToAPointOfInterestOpensTheTravelMapAndItsSelectionMovesTheParty)
{
    CLayer* demo1 = Current();
    EXPECT_EQ(GetCurrentPointOfInterest(), kPointB);
    CGotoPointOfInterestOnWorldMapAction go;
    go.ResetToDefaults();
    go.m_nPoint = kPointC;
    EXPECT_TRUE(go.Execute(demo1, nullptr, nullptr, m_player));
    EXPECT_TRUE(CPointsOfInterestStates::GetSaved()->HasBeenFound(kPointC));
    EXPECT_FALSE(CPointsOfInterestStates::GetSaved()->HasBeenFound(kPointB));
    EXPECT_TRUE(m_session->IsPaused());  // until the player picks

    // The local player's machine reads the server's call as the frame is drawn.
    CPointOfInterestManager& manager = CPointOfInterestManager::Get();
    m_session->Draw();
    ASSERT_TRUE(manager.GetWorldMapRequest().m_bOpen);
    EXPECT_TRUE(manager.GetWorldMapRequest().m_bTravelMode);

    // Picks from another player, or past the list, count for nothing.
    manager.OnSelectionMade(1, kPointC);
    manager.OnSelectionMade(0, 3);
    EXPECT_TRUE(m_session->IsPaused());

    manager.SendSelection(kPointC);
    m_session->Update(kStep);  // the pick: a map change is requested
    EXPECT_FALSE(m_session->IsPaused());
    m_session->Update(kStep);
    EXPECT_EQ(CurrentName(), "Demo2");
    EXPECT_FLOAT_EQ(At(*m_player).x, 700.0f);
    EXPECT_EQ(GetCurrentPointOfInterest(), kPointC);

    // Travelling to the point the party is at does nothing.
    manager.TravelToPointOfInterest(kPointC);
    EXPECT_FALSE(m_session->HasPendingMapChange());
}

TEST_F(MapChangeTest, APartyNotReadyToLeaveIsShownNoMapAndFindsNoPoint)
{
    CLayer* demo1 = Current();
    auto* straggler = new CBoxWalker;
    straggler->ResetToDefaults();
    straggler->SetMapPositionXY(350.0f, 1500.0f);
    demo1->AddLayerPart(straggler);
    m_session->GetPlayerCharacters().Add(straggler);
    CGotoPointOfInterestOnWorldMapAction go;
    go.ResetToDefaults();
    go.m_nPoint = kPointC;
    EXPECT_FALSE(go.Execute(demo1, nullptr, nullptr, m_player));
    EXPECT_FALSE(CPointsOfInterestStates::GetSaved()->HasBeenFound(kPointC));
    EXPECT_FALSE(m_session->IsPaused());

    // Enabling flags the point, once or twice alike; the states have a slot per point.
    CEnablePointOfInterestOnWorldMapAction enable;
    enable.ResetToDefaults();
    enable.m_nPoint = kPointB;
    EXPECT_TRUE(enable.Execute(nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(enable.Execute(nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(CPointsOfInterestStates::GetSaved()->HasBeenFound(kPointB));
    EXPECT_EQ(CPointsOfInterestStates::GetSaved()->GetSlotCount(), 3u);
    EXPECT_FALSE(CPointsOfInterestStates::GetSaved()->HasBeenFound(7));
}

// Map changes through the game's session: relocations and teleports that scripts run, carried
// out by the session's next update.

#include "rpg/ai/base/proxies/TemporaryTaskAI.h"
#include "rpg/core/sound/tests/SoundDeviceFixture.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/fonts/tests/TestFontFile.h"
#include "rpg/screens/hud/log/ScrollingMessageList.h"
#include "rpg/script/maps/PointOfInterestActions.h"
#include "rpg/session/behaviors/EntityBehaviorWarpEffect.h"
#include "rpg/session/net/connections/GameConnection.h"
#include "rpg/session/swap/SwappedLayerFilenameMappingTable.h"
#include "rpg/world/entities/animated/CameFromRecord.h"
#include "rpg/world/holder/tests/MapChangeFixture.h"
#include "rpg/world/map/MapFileList.h"
#include "rpg/world/parts/InternalRelocateCompanionHolder.h"
#include "rpg/world/travel/ArePlayersReadyToRelocateMessage.h"
#include "rpg/world/travel/PointsOfInterestStates.h"

#include "platform/win32/headless/Headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

TEST_F(MapChangeTest, ARelocationMovesThePartyAtTheNextUpdateAndReturnBringsThePlayerBack)
{
    CLayer* demo1 = Current();
    CBoxWalker* companion = AddCompanion(380.0f, 330.0f);
    CLayerPart* trigger = AddBox(*demo1, "Gate", 340.0f, 320.0f);
    const auto relocation = Relocation("Demo2", "Start Here");
    EXPECT_TRUE(relocation->Execute(demo1, trigger, nullptr, m_player));

    // Requested: nobody has moved yet, the companion waits in the player's holder.
    EXPECT_TRUE(Game().HasPendingMapChange());
    EXPECT_EQ(m_player->GetMap(), demo1);
    EXPECT_FALSE(demo1->GetSortList().Contains(companion, true));
    EXPECT_NE(m_player->FindAI(CInternalRelocateCompanionHolder::GetStaticClassInfo(), false), nullptr);
    const SCameFrom record = GetCameFrom(*AsAnimatedEntity(m_player));
    EXPECT_STREQ(record.m_Map.GetCString(), "Demo1");
    EXPECT_FLOAT_EQ(record.m_fX, 350.0f);
    EXPECT_FLOAT_EQ(record.m_fY, 320.0f);

    m_session->Update(kMapChangeStep);
    EXPECT_FALSE(Game().HasPendingMapChange());
    EXPECT_EQ(CurrentName(), "Demo2");
    EXPECT_EQ(m_player->GetMap(), Current());
    EXPECT_FLOAT_EQ(At(*m_player).x, 700.0f);
    EXPECT_FLOAT_EQ(At(*m_player).y, 500.0f);
    EXPECT_EQ(companion->GetMap(), Current());
    EXPECT_TRUE(companion->HasFlags(LayerPartFlags::kActive));

    // "$return" requests the map it came from, at the recorded position.
    auto back = Relocation("Demo2", "$return");
    EXPECT_TRUE(back->Execute(Current(), nullptr, nullptr, m_player));
    m_session->Update(kMapChangeStep);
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
    EXPECT_FALSE(Game().HasPendingMapChange());
    EXPECT_FLOAT_EQ(At(*m_player).x, 330.0f);
    EXPECT_FLOAT_EQ(At(*m_player).y, 300.0f);

    auto back = Relocation("Demo2", "$return");
    EXPECT_TRUE(back->Execute(demo1, nullptr, nullptr, m_player));
    EXPECT_FALSE(Game().HasPendingMapChange());
    EXPECT_FLOAT_EQ(At(*m_player).x, 350.0f);
    EXPECT_FLOAT_EQ(At(*m_player).y, 320.0f);
}

TEST_F(MapChangeTest, RefusedMapChangesLeaveTheMoverAndItsCompanionsAsTheyWere)
{
    CLayer* demo1 = Current();
    CBoxWalker* companion = AddCompanion(380.0f, 330.0f);
    const auto unchanged = [&](const char* label) {
        EXPECT_FALSE(Game().HasPendingMapChange()) << label;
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

    // A map file that went missing: two on-screen messages, laid out in the one font listed.
    WriteTestFont("Data/Resources/!default.ttf");
    GetFontFileList()->AddItem("!default.ttf");
    Put("Data/Resources/Fonts/Message Font.FONT.TXT", "CFont\r\n{\r\n\tPoint Size=10\r\n}\r\n");
    GetFontList()->SetFolder("Fonts", "Resources|Fonts", 0);
    std::filesystem::remove(m_root / "Data/Levels/Demo2.kiv");
    const std::uint32_t shown = m_session->GetScrollingMessages().GetCount();
    EXPECT_FALSE(Relocation("Demo2", "Start Here")->Execute(demo1, nullptr, nullptr, m_player));
    ASSERT_EQ(m_session->GetScrollingMessages().GetCount(), shown + 2);
    EXPECT_STREQ(m_session->GetScrollingMessages().GetText(shown), "File Not found");
    EXPECT_STREQ(m_session->GetScrollingMessages().GetText(shown + 1), "Demo2");
    unchanged("missing map");
    m_session->GetScrollingMessages().Clear();
    GetFontList()->UnloadAll();
    GetFontFileList()->UnloadAll();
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
    EXPECT_FALSE(Game().HasPendingMapChange());
    EXPECT_TRUE(GetCameFrom(*AsAnimatedEntity(m_player)).m_Map.IsEmpty());

    relocation->m_bIgnorePartyReadyRules = 1;
    EXPECT_TRUE(relocation->Execute(demo1, nullptr, nullptr, m_player));
    EXPECT_TRUE(Game().HasPendingMapChange());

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
    for (int i = 0; i < 40; ++i) m_session->Update(kMapChangeStep);
    EXPECT_EQ(AsAnimatedEntity(m_player)->GetFadeFactor(0), 1.0f);
    EXPECT_TRUE(m_player->HasFlags(LayerPartFlags::kVisible));
    EXPECT_EQ(m_player->FindAI(CTemporaryTaskAI::GetStaticClassInfo(), false), nullptr);

    // To the other map: the warp runs there once the next update has moved the player.
    teleport.m_nNewMapName = GetMapFileList().FindIndexByName("Demo2", kNoIndex);
    teleport.m_NewLocation = "Start Here";
    EXPECT_TRUE(teleport.Execute(demo1, nullptr, nullptr, m_player));
    m_session->Update(kMapChangeStep);
    EXPECT_EQ(CurrentName(), "Demo2");
    EXPECT_FLOAT_EQ(At(*m_player).x, 700.0f);
}

// The frame loop as the program runs it: the teleport's sound reaches the local player as a sound
// block and is mixed once, while the next update moves the player to the other map.
TEST_F(MapChangeTest, ATeleportToAnotherMapIsHeardOnceInTheMix)
{
    constexpr std::int16_t kTeleporter = 6000;
    // The frames' sleeps move the virtual clock (and the mix that follows it) at once.
    ASSERT_TRUE(LoadHeadlessScript("", nullptr));
    CSoundSystem* sound = OpenTestSoundDevice();
    ASSERT_NE(sound, nullptr);
    Put("Data/Sounds/Teleporter.wav", ConstantWaveFile(kTeleporter, 100));
    ScanGameSounds();
    CTeleportAction teleport;
    teleport.ResetToDefaults();
    teleport.m_nNewMapName = GetMapFileList().FindIndexByName("Demo2", kNoIndex);
    teleport.m_NewLocation = "Start Here";
    ASSERT_TRUE(teleport.Execute(Current(), nullptr, nullptr, m_player));
    for (int frame = 0; frame < 15; ++frame) {
        m_session->Update(kMapChangeStep);
        m_session->Draw();
        Sleep(33);
    }
    const std::vector<std::int16_t> mix = HeadlessAudioCapture();
    sound->StopAll();
    EXPECT_EQ(CurrentName(), "Demo2");
    EXPECT_EQ(CountCapturedRuns(mix, kTeleporter), 1);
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
    m_session->Update(kMapChangeStep);  // the pick: a map change is requested
    EXPECT_FALSE(m_session->IsPaused());
    m_session->Update(kMapChangeStep);
    EXPECT_EQ(CurrentName(), "Demo2");
    EXPECT_FLOAT_EQ(At(*m_player).x, 700.0f);
    EXPECT_EQ(GetCurrentPointOfInterest(), kPointC);

    // Travelling to the point the party is at does nothing.
    manager.GoToPointOfInterest(kPointC);
    EXPECT_FALSE(Game().HasPendingMapChange());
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

TEST_F(MapChangeTest, TheOldMapRunsOn901StepsBeforeThePartyArrivesAndTheNewMapBecomesCurrent)
{
    CLayer* demo1 = Current();
    // The map's screen shake counts down by each step's seconds: what is left tells the steps.
    constexpr float kShakeSeconds = 100.0f;
    demo1->GetSaveData().m_fShakeTime = kShakeSeconds;
    const auto stepsRun = [&] { return (kShakeSeconds - demo1->GetSaveData().m_fShakeTime) / kMapChangeStep; };

    CKivLayerHolder::SMapChangeRequest request{SFloatPair{}, CStr("Demo2"), CStr("Start Here"), false, kMapCachingUnlikelySoon};
    EXPECT_TRUE(Game().ChangeMap(request));
    EXPECT_NEAR(stepsRun(), 0.0f, 0.5f) << "without keeping it running the old map stands still";
    EXPECT_EQ(CurrentName(), "Demo2");

    request = CKivLayerHolder::SMapChangeRequest{SFloatPair{}, CStr("Demo1"), CStr("Start Here"), true, kMapCachingUnlikelySoon};
    CLayer* demo2 = Current();
    demo2->GetSaveData().m_fShakeTime = kShakeSeconds;
    EXPECT_TRUE(Game().ChangeMap(request));
    EXPECT_NEAR((kShakeSeconds - demo2->GetSaveData().m_fShakeTime) / kMapChangeStep, 901.0f, 0.5f)
        << "30 s in steps of 1/30 s summed in single precision";
    EXPECT_EQ(Current(), demo1);
    EXPECT_EQ(m_player->GetMap(), demo1);
}

TEST_F(MapChangeTest, TheReturnModeDecidesTheOldMapsFate)
{
    CSwappedLayerFilenameMappingTable& table = Game().GetLayerSwapTable();
    const auto holds = [](const std::vector<CStr>& list) {
        return std::any_of(list.begin(), list.end(), [](const CStr& name) { return name.CompareNoCase("Demo1") == 0; });
    };
    const struct {
        std::int32_t mode;
        bool         flushable, flushed, expired;
    } cases[] = {{kMapCachingInvalid, false, false, false},     {kMapCachingDefinitelySoon, true, false, false},
                 {kMapCachingProbablySoon, true, false, false}, {kMapCachingUnlikelySoon, false, true, false},
                 {kMapCachingNever, false, false, true},        {5, false, false, false}};
    for (const auto& c : cases) {
        table.DeleteAllTempFiles();
        table.ClearMapLists();
        const CKivLayerHolder::SMapChangeRequest there{SFloatPair{}, CStr("Demo2"), CStr("Start Here"), false, c.mode};
        ASSERT_TRUE(Game().ChangeMap(there));
        EXPECT_EQ(holds(table.GetFlushableMaps()), c.flushable) << c.mode;
        EXPECT_EQ(holds(table.GetMapsToFlush()), c.flushed) << c.mode;
        EXPECT_EQ(holds(table.GetMapsToExpire()), c.expired) << c.mode;
        table.ClearMapLists();
        const CKivLayerHolder::SMapChangeRequest back{SFloatPair{}, CStr("Demo1"), CStr("Start Here"), false, 0};
        ASSERT_TRUE(Game().ChangeMap(back));
        ASSERT_EQ(CurrentName(), "Demo1");
    }
}

TEST_F(MapChangeTest, ThePartyGathersWithin500UnitsOfTheMover)
{
    CLayer* demo1 = Current();
    auto* second = new CBoxWalker;
    second->ResetToDefaults();
    second->AddFlags(CLayerHolder::GetPlayerCategoryBit());
    demo1->AddLayerPart(second);
    m_session->GetPlayerCharacters().Add(second);
    const struct {
        float dx;
        bool  ready;
    } cases[] = {{500.0f, true}, {500.01f, false}};
    for (const auto& c : cases) {
        second->SetMapPositionXY(350.0f + c.dx, 320.0f);
        CArePlayersReadyToRelocateMessage question(m_player);
        m_session->HandleMessage(question);
        EXPECT_EQ(question.IsReady(), c.ready) << c.dx;
    }
}

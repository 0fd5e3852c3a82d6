// Starting and ending games, spawn points, the players' views and what a frame draws over the
// map, on a single-player session; the game's HUD in that frame.

#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/screens/hud/log/ScrollingMessageList.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/screens/hud/statbar/StatBarHoverTextWindow.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/net/connections/GameConnection.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/Window.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/Explosions.h"
#include "rpg/world/holder/tests/SessionTestSupport.h"
#include "rpg/world/holder/tests/StartupDataFiles.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// One frame at 30 frames a second. The scrolling test also multiplies its expected speeds by this
// value, so its distances follow if the step changes.
constexpr float kStep = 1.0f / 30.0f;

// A session that spawns one character per party member at the map's team spawn points (or at
// the spawn name it is given) and keeps what it was told.
class CSpawningSession : public CTestLayerHolder {
public:
    // The screen size is part of what the tests expect: half of 800 by 600 gives the 400 and 300
    // between a view's centre and its top left corner.
    CSpawningSession() : CTestLayerHolder(800, 600) {}

    // Stands in for the game's own spawning when StartNewGame runs. A null spawn name becomes an
    // empty one, which leaves the choice of the point to the map's team entry.
    void CreatePlayers(CLayer* map, std::int32_t party, const char* spawn, std::int32_t) override
    {
        std::vector<CLayerPart*> characters;
        for (std::int32_t i = 0; i < party; ++i) {
            // The flag is read here, so a test must set it before StartNewGame; it has no effect
            // on characters that already exist.
            auto* character = m_bWalkers ? new CBoxWalker : new CEntityCharacter;
            character->ResetToDefaults();
            // Party member i belongs to player i, which is how a placed character leads back to
            // the player whose view and placed-before mark change.
            character->SetOwningPlayer(i);
            map->AddLayerPart(character);
            GetPlayerCharacters().Add(character);
            characters.push_back(character);
        }
        // Other parts in the list are not placed.
        auto* crate = new CTestBoxPart;
        // The crate goes into the map and the placement list but not into GetPlayerCharacters(),
        // and that difference is what keeps it from being placed.
        crate->ResetToDefaults();
        map->AddLayerPart(crate);
        characters.push_back(crate);
        m_pCrate = crate;
        // The lists run in parallel: entry i of the names, offsets and maps belongs to character
        // i. All are sized from the character list, crate included, so a party of one passes two
        // entries in each.
        PlaceCharactersAtSpawnPoints(characters, std::vector<CStr>(characters.size(), CStr(spawn ? spawn : "")),
                                     std::vector<SFloatPair>(characters.size()), std::vector<CLayer*>(characters.size(), map));
    }
    // Collects warnings instead of showing them, so that tests can check their number, order and
    // text.
    void ReportWarning(const char* text) override { m_Warnings.emplace_back(text); }
    bool CanOpenGameMenu() const override { return m_bCanOpenMenu; }
    bool OpenGameMenu() override { return m_bMenuOpens; }

    std::vector<std::string> m_Warnings;
    // The crate of the latest CreatePlayers call, null before the first. It is not owned here, so
    // read it only while that game's map is loaded.
    CLayerPart*              m_pCrate = nullptr;
    bool                     m_bWalkers = false;
    bool                     m_bCanOpenMenu = true;
    bool                     m_bMenuOpens = true;
};

// Fixture for the tests below: a temporary data folder, a 16-bit screen and a session in
// m_session, which a test may replace with the game's own class.
class SessionPlayTest : public SessionTest {
protected:
    void SetUp() override
    {
        // Calls the data folder's step directly and creates the session itself at the end, once
        // the depth is set and the loading picture can be found.
        DataFolderTest::SetUp();
        // The loading screen of a new game shows "Loading Default".
        m_previousDepth = GetScreenBitsPerPixel();
        // The depth is shared by the whole process and has to match the 16-bit .frm16 pictures
        // written by the tests, hence the saved value that TearDown puts back.
        SetScreenBitsPerPixel(16);
        CFrame picture;
        picture.Create(8, 8, 16);
        WriteFrameFile("Cache/Resources/Loading Default.frm16", picture);
        // The picture was written after the list was last read, so the list has to look at the
        // folder again.
        GetFrameList().Refresh();
        m_session = std::make_unique<CSpawningSession>();
    }
    void TearDown() override
    {
        // The base step comes first, while the frames are still loaded; only then are they
        // unloaded and the depth restored.
        SessionTest::TearDown();
        GetFrameList().UnloadAll();
        GetFrameList().Refresh();
        SetScreenBitsPerPixel(m_previousDepth);
    }
    // The cast is unchecked and holds only while m_session is the CSpawningSession from SetUp.
    // Tests that put a CQURNLayerHolder there must not call this.
    CSpawningSession& Session() { return static_cast<CSpawningSession&>(*m_session); }

    std::uint32_t m_previousDepth = 16;

    // Gives the map file (a game path) one team entry with the spawn point names.
    void AddTeam(const char* path, const char* spawn, const char* respawn)
    {
        const std::filesystem::path file = m_root / "Data" / path;
        std::string text = Get(file);
        // The last closing brace ends the map's own block, so text inserted before it becomes part
        // of the map. The map must therefore be saved before AddTeam is called.
        const std::size_t end = text.rfind('}');
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with a
        // map that has no team.
        ASSERT_NE(end, std::string::npos);
        text.insert(end, std::string("Team Info=CTeamInfo\n{\nSpawn Point Name=") + spawn +
                             "\nRe-Spawn Point Name=" + respawn + "\n}\n");
        // Binary mode keeps the line ends as written. The temporary stream closes at the end of
        // the statement, so the whole file is on disk before a test loads it.
        std::ofstream(file, std::ios::binary) << text;
    }

    static SFloatPoint PositionOf(const CLayerPart& part)
    {
        SFloatPoint at;
        part.GetMapPosition(at);
        return at;
    }
};

TEST_F(SessionPlayTest, ANewGameStartsOnTheMapWithTheSpawnedPartyAndEndingItReturnsToTheMenu)
{
    {
        // The source map lives only in this block. The game has to read the saved file, not share
        // this object.
        std::unique_ptr<CLayer> source(NewMap("Field", 2048, 2048));
        AddBox(*source, "Start", 640, 480);
        ASSERT_TRUE(source->SaveToFile("Levels/Field.kiv", true));
    }
    AddTeam("Levels/Field.kiv", "Start", "");
    // Gives the new game an old message to clear; without it the count of 0 below would prove
    // nothing.
    m_session->AddScrollingMessage("old news");

    // With no spawn name given, the point comes from the team entry: "Start" at 640, 480.
    ASSERT_TRUE(m_session->StartNewGame(1, "Field", nullptr, 0));
    EXPECT_TRUE(m_session->IsInGame());
    ASSERT_NE(m_session->GetCurrentActiveLayer(), nullptr);
    EXPECT_EQ(m_session->GetMaps().size(), 1u);
    EXPECT_NE(m_session->GetUniqueID(), 0u);
    EXPECT_EQ(m_session->GetScrollingMessages().GetCount(), 0u);
    ASSERT_EQ(m_session->GetNumPlayerCharacters(), 1u);
    const SFloatPoint at = PositionOf(*m_session->GetFirstPlayerCharacter());
    EXPECT_EQ(at.x, 640.0f);
    EXPECT_EQ(at.y, 480.0f);
    EXPECT_EQ(PositionOf(*Session().m_pCrate).x, 0.0f);
    // This mark decides the next placement: once it is set, the team's respawn point is used
    // instead of the first one.
    EXPECT_TRUE(m_session->GetPlayer(0)->m_bPlacedBefore);
    // The new game told the server (itself) that the local player is ready and in step.
    m_session->Update(kStep);
    // The ready message travels through the connection, so it takes the Update above before the
    // server side shows it.
    EXPECT_TRUE(m_session->GetPlayerConnection(0)->m_bReady);
    EXPECT_TRUE(m_session->GetPlayer(0)->m_bNeedsFullState);

    m_session->AddScrollingMessage("news");
    m_session->EndGame();
    EXPECT_FALSE(m_session->IsInGame());
    EXPECT_TRUE(m_session->GetMaps().empty());
    EXPECT_EQ(m_session->GetNumPlayerCharacters(), 0u);
    EXPECT_EQ(m_session->GetScrollingMessages().GetCount(), 0u);
    EXPECT_FALSE(m_session->GetPlayer(0)->m_bNeedsFullState);
}

TEST_F(SessionPlayTest, TwoWalkersOfANewGameLandOnDifferentFreeStartPointsAndStayThereThroughTheFrames)
{
    {
        std::unique_ptr<CLayer> source(NewMap("Field", 2048, 2048));
        // Three points for two walkers, all at y 500, so that a different x is enough to prove a
        // different point.
        for (float x : {400.0f, 700.0f, 1000.0f}) AddBox(*source, "Start Here", x, 500);
        ASSERT_TRUE(source->SaveToFile("Levels/Field.kiv", true));
    }
    Session().m_bWalkers = true;
    // Several games in a row, because a single one could separate the walkers by luck. Each must
    // also start cleanly after the EndGame before it.
    for (int game = 0; game < 5; ++game) {
        ASSERT_TRUE(m_session->StartNewGame(2, "Field", "Start Here", 0));
        ASSERT_EQ(m_session->GetNumPlayerCharacters(), 2u);
        // The frames let the walkers move or push each other; a bad start position would show as a
        // changed y.
        for (int frame = 0; frame < 3; ++frame) m_session->Update(kStep);
        const SFloatPoint first = PositionOf(*m_session->GetPlayerCharacters().GetAt(0));
        const SFloatPoint second = PositionOf(*m_session->GetPlayerCharacters().GetAt(1));
        EXPECT_NE(first.x, second.x);
        EXPECT_EQ(first.y, 500.0f);
        EXPECT_EQ(second.y, 500.0f);
        m_session->EndGame();
    }
}

TEST_F(SessionPlayTest, TheLocalPlayerGetsEveryExplosionAndSimpleSoundsUnlessSilenced)
{
    {
        std::unique_ptr<CLayer> source(NewMap("Field", 2048, 2048));
        AddBox(*source, "Start", 640, 480);
        ASSERT_TRUE(source->SaveToFile("Levels/Field.kiv", true));
    }
    ASSERT_TRUE(m_session->StartNewGame(1, "Field", "Start", 0));
    CLayer*        map = m_session->GetCurrentActiveLayer();
    CMessageBlock& toLocal = m_session->GetPlayerConnection(0)->GetServerToClientBlock();
    // The first explosion is near the player; the second, at 20000, is far outside the 2048 wide
    // map and the view. Both must add to the local player's block.
    for (float x : {700.0f, 20000.0f}) {
        const std::uint32_t before = toLocal.GetSize();
        BroadcastExplosion(map, 1, x, 500.0f, 0, false, 0, nullptr);
        EXPECT_GT(toLocal.GetSize(), before) << x;
    }
    std::uint32_t before = toLocal.GetSize();
    // This sound number sends nothing even without silence. The size is checked once, after the
    // two silenced calls, so it covers all three.
    CLayerHolder::PlaySoundForAllPlayers(0xFFFFFFFFu);
    RaiseSoundSilence();
    CLayerHolder::PlaySoundForAllPlayers(0);
    CLayerHolder::PlaySoundForPlayer(0, 0);
    EXPECT_EQ(toLocal.GetSize(), before);
    // Must pair with RaiseSoundSilence. The same call as before now adds data, which shows that
    // the silence and not the sound number stopped it.
    LowerSoundSilence();
    CLayerHolder::PlaySoundForPlayer(0, 0);
    EXPECT_GT(toLocal.GetSize(), before);
}

TEST_F(SessionPlayTest, ANewGameOnAMapThatCannotBeReadStaysAtTheMenuWithAReport)
{
    EXPECT_FALSE(m_session->StartNewGame(1, "Missing", nullptr, 0));
    ASSERT_EQ(Session().m_Warnings.size(), 1u);
    EXPECT_NE(Session().m_Warnings[0].find("Missing"), std::string::npos);
    EXPECT_FALSE(m_session->IsInGame());
    EXPECT_TRUE(m_session->GetMaps().empty());
    // A load that fails half way must still undo its own count, or the session would go on as if
    // it were loading.
    EXPECT_EQ(m_session->GetLoadingDepth(), 0);
}

TEST_F(SessionPlayTest, PartsLandOnFreeSpawnPointsOfTheirNameOrStayWithAWarning)
{
    CLayer* map = NewMap("Field", 2048, 2048);
    m_session->SetPlayerLayer(map, -1);
    for (float x : {100.0f, 300.0f, 500.0f}) AddBox(*map, "Gate", x, 100);
    // Adds a solid part that can block a spawn point. Defaults are set first, since the name and
    // position given afterwards must last.
    const auto solid = [&](const char* name, float x, float y) {
        auto* part = new CTestSolidPart;
        part->ResetToDefaults();
        part->SetName(name);
        part->SetPosition(x, y);
        map->AddLayerPart(part);
        return part;
    };
    CTestSolidPart* part = solid("traveller", 50, 50);

    // Two of three points blocked: always the free one.
    solid("rock", 100, 100);
    solid("rock", 500, 100);
    // Repeated because a choice that ignored the rocks could hit the free point by chance. From
    // the second attempt on the part already stands at 300, so it must not count as blocking its
    // own point.
    for (int attempt = 0; attempt < 10; ++attempt) {
        m_session->MovePartToSpawnPoint(part, map, "Gate", nullptr);
        EXPECT_EQ(PositionOf(*part).x, 300.0f);
    }
    // All blocked: still one of them.
    solid("rock", 300, 100);
    m_session->MovePartToSpawnPoint(part, map, "Gate", nullptr);
    // Which of the three points is taken is left open, so only the y they share is checked.
    EXPECT_EQ(PositionOf(*part).y, 100.0f);

    const SFloatPair offset{32.0f, 16.0f};
    // No part has this name: it is read as the coordinates 0, 0, and the offset is added, giving
    // 32, 16.
    m_session->MovePartToSpawnPoint(part, map, "$0,0", &offset);
    EXPECT_EQ(PositionOf(*part).x, 32.0f);
    EXPECT_EQ(PositionOf(*part).y, 16.0f);

    m_session->MovePartToSpawnPoint(part, map, "Nowhere", nullptr);
    m_session->MovePartToSpawnPoint(part, map, "", nullptr);
    // Neither the unknown name nor the empty one moves the part; it keeps the place from the
    // offset call.
    EXPECT_EQ(PositionOf(*part).x, 32.0f);
    ASSERT_EQ(Session().m_Warnings.size(), 3u);
    // The warning for an unknown point is the bare name, with no other text around it.
    EXPECT_EQ(Session().m_Warnings[1], "Nowhere");
}

TEST_F(SessionPlayTest, ACharacterPlacedAgainUsesItsTeamsRespawnPoint)
{
    CLayer* map = NewMap("Field", 2048, 2048);
    m_session->SetPlayerLayer(map, -1);
    AddBox(*map, "First", 700, 700);
    AddBox(*map, "Again", 900, 900);
    CTestBoxPart* hero = AddBox(*map, "hero", 0, 0);
    ASSERT_TRUE(map->SaveToFile("Levels/Field.kiv", true));
    AddTeam("Levels/Field.kiv", "First", "Again");
    // The team entry exists only in the file, so the map has to be read back before its spawn
    // points can be used.
    CLayer* read = m_session->LoadMap("Field", 0);
    ASSERT_NE(read, nullptr);
    m_session->SetPlayerLayer(read, -1);
    map = read;
    // The earlier pointer refers to a part of the first map. The one placed below must stand on
    // the map that was loaded, and be in the list of player characters.
    hero = AddBox(*map, "hero", 0, 0);
    m_session->GetPlayerCharacters().Add(hero);

    // The two calls are identical. The first sets the player's placed-before mark, which sends the
    // second to "Again".
    m_session->PlaceCharacterAtSpawnPoint(hero, map, nullptr, nullptr);
    EXPECT_EQ(PositionOf(*hero).x, 700.0f);
    m_session->PlaceCharacterAtSpawnPoint(hero, map, nullptr, nullptr);
    EXPECT_EQ(PositionOf(*hero).x, 900.0f);
    // Player 0's view followed the character, centred on it.
    const CNetPlayerInfo& player = *m_session->GetPlayer(0);
    EXPECT_EQ(player.m_ViewTopLeft[0], 900.0f - 400.0f);
    EXPECT_EQ(player.m_ViewTopLeft[1], 900.0f - 300.0f);
}

TEST_F(SessionPlayTest, ViewsEaseTowardTheirTargetAndCoverTheActiveArea)
{
    // Large enough that views around 2000 and their active area stay clear of the map's edges.
    CLayer* map = NewMap("Field", 8192, 8192);
    m_session->SetPlayerLayer(map, -1);
    CNetPlayerInfo& player = *m_session->GetPlayer(0);

    struct Case {
        float distance, moved;
    };
    // The share covered depends on the distance: 100 pixels close by about 96.15, leaving 1/26,
    // while 10 pixels close by only 2.
    for (const Case& ease : {Case{100.0f, 100.0f * (1.0f - 1.0f / 26.0f)}, Case{10.0f, 2.0f}}) {
        // A third argument of 0 jumps to the target and gives each case the same start; the 1 in
        // the next call eases toward it.
        m_session->MoveViewTo(2000.0f, 2000.0f, 0, 0);
        m_session->MoveViewTo(2000.0f + ease.distance, 2000.0f, 1, 0);
        EXPECT_NEAR(player.m_ViewCurrentCentre[0] - 2000.0f, ease.moved, 1e-3f);
    }
    // While paused an easing move goes the whole way at once. Pause and Resume must pair, or the
    // later checks would run on a halted session.
    m_session->Pause(false);
    m_session->MoveViewTo(2100.0f, 2000.0f, 1, 0);
    EXPECT_EQ(player.m_ViewCurrentCentre[0], 2100.0f);
    m_session->Resume(false);

    // The active area reaches a view width plus 600 pixels left of the view, and twice the
    // width plus 600 right of its left edge.
    m_session->MoveViewTo(2000.0f, 2000.0f, 0, 0);
    const float left = player.m_ViewTopLeft[0], y = player.m_ViewTopLeft[1] + 10.0f;
    struct Point {
        float x;
        bool  inside;
    };
    // The view's left edge is 2000 - 400 = 1600, so the area runs from 200 up to but not including
    // 3800: 200 and 3799 are inside, 199 and 3800 are not.
    for (const Point& point : {Point{left - 800 - 600, true}, Point{left - 800 - 601, false},
                               Point{left + 1600 + 599, true}, Point{left + 1600 + 600, false}}) {
        SCOPED_TRACE(point.x);
        EXPECT_EQ(m_session->IsPointInPlayerView(0, point.x, y), point.inside);
    }
    EXPECT_FALSE(m_session->IsPointInPlayerView(1, left, y)) << "no such player";
    RECT area{};
    m_session->GetPlayerViewArea(0, area);
    // The view area is the plain screen width, without the margins of the active area above.
    EXPECT_EQ(area.right - area.left, 800);

    // A point on the screen names the map point under it only inside a window.
    SFloatPoint centre{};
    m_session->GetPlayerViewCentre(centre, 0);
    EXPECT_EQ(centre.x, 2000.0f);
    EXPECT_EQ(centre.y, 2000.0f);
    CJWindow window(nullptr, "View");
    const POINT screen{10, 20};
    POINT mapped{};
    m_session->ScreenToMap(&window, screen, mapped, 0);
    // With the view's corner at 1600, 1700 the screen point 10, 20 becomes 1610, 1720.
    EXPECT_EQ(mapped.x, 10 + std::lround(player.m_ViewTopLeft[0]));
    EXPECT_EQ(mapped.y, 20 + std::lround(player.m_ViewTopLeft[1]));
    // The first pass has no window but a real player, the second a window but no player 1. The
    // variable still holds 1610, 1720 from the call above, so the screen point has to be written
    // to it even then.
    for (const std::uint32_t who : {0u, 1u}) {  // no window, or no such player
        m_session->ScreenToMap(who ? &window : nullptr, screen, mapped, who);
        EXPECT_EQ(mapped.x, 10) << who;
        EXPECT_EQ(mapped.y, 20) << who;
    }
}

TEST_F(SessionPlayTest, EscapeOpensTheGameMenuOnlyWhereAllowedAndThePointerShowsWhileHalted)
{
    struct Case {
        bool can, opens, handled;
    };
    // The key counts as handled only if the menu is allowed and also opens. In the last case
    // opening would succeed, yet the key stays unhandled because it is not allowed.
    for (const Case& menu : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        Session().m_bCanOpenMenu = menu.can;
        Session().m_bMenuOpens = menu.opens;
        EXPECT_EQ(m_session->OnCharacterTyped(27), menu.handled);
    }
    EXPECT_FALSE(m_session->OnCharacterTyped('a'));

    // The pointer's visibility is brought up to date by Draw, so a frame has to follow each change
    // of the frozen state.
    m_session->Draw();
    EXPECT_FALSE(CMousePointer::GetInstance().IsVisible());
    m_session->SetFrozen(true);
    m_session->Draw();
    EXPECT_TRUE(CMousePointer::GetInstance().IsVisible());
    m_session->SetFrozen(false);
    m_session->Draw();
    EXPECT_FALSE(CMousePointer::GetInstance().IsVisible());
}

}  // namespace

TEST_F(SessionPlayTest, TheGamesSessionSpawnsOneWalkerPerPartyMemberAtTheTeamSpawnPoint)
{
    {
        std::unique_ptr<CLayer> source(NewMap("Field", 2048, 2048));
        AddBox(*source, "Start", 640, 480);
        ASSERT_TRUE(source->SaveToFile("Levels/Field.kiv", true));
    }
    AddTeam("Levels/Field.kiv", "Start", "");
    // The old session is destroyed before the new one is built. Assigning alone would construct
    // the second while the first still exists.
    m_session.reset();
    m_session = std::make_unique<CQURNLayerHolder>(800u, 600u);

    ASSERT_TRUE(m_session->StartNewGame(1, "Field", nullptr, 0));
    ASSERT_EQ(m_session->GetNumPlayerCharacters(), 1u);
    CLayerPart* character = m_session->GetFirstPlayerCharacter();
    EXPECT_NE(dynamic_cast<CEntityWalking*>(character), nullptr);
    EXPECT_EQ(character->GetOwningPlayer(), 0);
    EXPECT_EQ(character->GetMap(), m_session->GetCurrentActiveLayer());
    EXPECT_EQ(PositionOf(*character).x, 640.0f);
    EXPECT_EQ(PositionOf(*character).y, 480.0f);
    m_session->EndGame();
    EXPECT_EQ(m_session->GetNumPlayerCharacters(), 0u);
}

TEST_F(SessionPlayTest, TheGamesSessionScrollsTheViewWhileAnArrowKeyIsHeldAndCentresItOnAnEntity)
{
    {
        std::unique_ptr<CLayer> source(NewMap("Field", 2048, 2048));
        AddBox(*source, "Start", 640, 480);
        ASSERT_TRUE(source->SaveToFile("Levels/Field.kiv", true));
    }
    AddTeam("Levels/Field.kiv", "Start", "");
    m_session.reset();
    // Keeps the game's own type at hand for GetScrollScreen; m_session owns the object, so this
    // pointer must not be deleted.
    auto* game = new CQURNLayerHolder(800u, 600u);
    m_session.reset(game);
    ASSERT_TRUE(m_session->StartNewGame(1, "Field", nullptr, 0));
    CMousePointer::GetInstance().SetPosition(400, 300);
    const CNetPlayerInfo& player = *m_session->GetPlayer(0);
    const float startX = player.m_ViewTopLeft[0];

    // The key goes to the server as a direction, which then moves the view every update.
    CKeyboardState& keys = CKeyboardState::GetInstance();
    // The keyboard state is one object shared by all tests, so it is emptied before use and again
    // after the updates.
    keys.ClearAll(true);
    keys.KeyDown(CScrollScreen::kKeyRight);
    for (int update = 0; update < 10; ++update) m_session->UpdateSession(kStep);
    keys.ClearAll(true);
    // The key is already up, but no update has run since, so the server still holds the last
    // direction sent.
    EXPECT_EQ(player.m_Scroll.receivedBits, CScrollScreen::kRight);
    // 15, 30 ... 150 pixels a second, each for one step.
    EXPECT_NEAR(player.m_ViewTopLeft[0] - startX, 825.0f * kStep, 1.0f);

    // Released, the view drifts to a stop; a view placed on an entity stops at once.
    for (int update = 0; update < 5; ++update) m_session->UpdateSession(kStep);
    EXPECT_EQ(player.m_Scroll.receivedBits, 0u);
    // Five updates are few enough that the view is still gliding, so the stop checked below is the
    // work of CenterViewOnEntity.
    EXPECT_GT(player.m_Scroll.velocityX, 0.0f);
    ASSERT_NE(game->GetScrollScreen(), nullptr);
    game->GetScrollScreen()->CenterViewOnEntity(*m_session->GetFirstPlayerCharacter(), -1);
    EXPECT_EQ(player.m_Scroll.velocityX, 0.0f);
    EXPECT_EQ(player.m_ViewCurrentCentre[0], 640.0f);
    EXPECT_EQ(player.m_ViewCurrentCentre[1], 480.0f);
    m_session->EndGame();
}

// A child of a HUD bar that fills its place with a colour, the way a gauge or a number shows a
// value.
class CColourPatch : public CJWindow {
public:
    explicit CColourPatch(CJWindow* parent) : CJWindow(parent, "Patch") {}
    void Draw(COffsetClippedProxyFrame& frame) override
    {
        // The rectangle starts at 0, 0 because the proxy frame shifts and clips drawing to the
        // window's own place.
        RECT whole{0, 0, GetWidth(), GetHeight()};
        frame.FillRect(&whole, &colour);
    }
    // Public so that the test can change it between frames without telling the bar.
    CColor colour{200, 0, 0, 255};
};

// The game's HUD in the session's frame: the shown stat bar takes its solid 164 rows from the
// map's view; those rows of both bars, backgrounds and children, stand in the back buffer below
// the view, put there once and then only where they changed or something was drawn over them; F2
// gives the rows back to the map.
TEST_F(SessionPlayTest, TheHudTakesTheLowerRowsFromTheMapAndPaintsThemOnlyWhenTheyChange)
{
    {
        std::unique_ptr<CLayer> source(NewMap("Field", 2048, 2048));
        AddBox(*source, "Start", 640, 480);
        ASSERT_TRUE(source->SaveToFile("Levels/Field.kiv", true));
    }
    AddTeam("Levels/Field.kiv", "Start", "");
    const CColor statBarColour(0, 160, 0, 255), buttonBarColour(0, 0, 160, 255);
    for (const auto& [name, colour] : {std::pair{"Hud Background", statBarColour},
                                       std::pair{"HUD Text Window Bottom", buttonBarColour}}) {
        CFrame picture;
        picture.Create(800, 600, 16);
        picture.Fill(&colour);
        WriteFrameFile((std::string("Cache/Resources/") + name + ".frm16").c_str(), picture);
    }
    // The button bar's event log needs its tabs' pictures.
    CFrame tab;
    tab.Create(40, 16, 16);
    for (const char* image : {"Combat Dialog", "Dialog", "MChat", "Mplayer01", "Mplayer02", "Mplayer03", "Mplayer04"})
        for (const char* state : {" Normal", " Pressed", " Hover"})
            WriteFrameFile((std::string("Cache/Resources/") + image + state + ".frm16").c_str(), tab);
    // Runs after all pictures are written and before the session and the bars are created, as
    // these look their pictures up by name.
    GetFrameList().Refresh();
    m_session.reset();
    m_session = std::make_unique<CQURNLayerHolder>(800u, 600u);
    ASSERT_TRUE(m_session->StartNewGame(1, "Field", nullptr, 0));
    // Both bars are locals of the test, so they are gone before TearDown deals with the session
    // they draw in.
    auto statBar = std::make_unique<CQurnStatBar>(nullptr);
    auto buttonBar = std::make_unique<CStatBarHoverTextWindow>(nullptr);
    CDirtyRectFrame& back = *m_session->GetDirtyRectFrame();
    const auto colourAt = [&](std::int32_t x, std::int32_t y) {
        CColor colour;
        back.GetPixelColor(x, y, &colour);
        return std::tuple{colour.GetRed(), colour.GetGreen(), colour.GetBlue()};
    };
    // A colour as a 16-bit frame holds it.
    const auto rgb = [](const CColor& c) {
        // A 16-bit pixel cannot hold 8 bits per channel, so expected colours go through the same
        // rounding before they are compared.
        CFrame one;
        one.Create(1, 1, 16);
        one.Fill(&c);
        CColor held;
        one.GetPixelColor(0, 0, &held);
        return std::tuple{held.GetRed(), held.GetGreen(), held.GetBlue()};
    };
    // A white mark written past the frame's tracking, like a stale pixel that nothing repaints.
    const CColor white(255, 255, 255, 255);
    const auto mark = [&](std::int32_t x, std::int32_t y) {
        auto* pixels = reinterpret_cast<std::uint16_t*>(back.GetPixels());
        // The pitch counts pixels here, not bytes. With a pitch of 800, the point 200, 560 is
        // element 448200.
        pixels[static_cast<std::size_t>(y) * back.GetPitch() + static_cast<std::size_t>(x)] = 0xFFFF;
    };

    m_session->Draw();
    // A reference, so the later checks of view.bottom see the value after the latest Draw.
    const RECT& view = m_session->GetViewRectangle();
    EXPECT_EQ(view.bottom, 600 - 164);
    EXPECT_EQ(view.right, 800);
    EXPECT_EQ(colourAt(200, 560), rgb(statBarColour));
    EXPECT_EQ(colourAt(405, 560), rgb(buttonBarColour));
    // Checks the first and last buffer. Cells are 32 pixels wide and high, so 200, 560 lies in
    // cell 6, 17.
    for (const std::uint32_t buffer : {0u, back.GetBufferCount() - 1})
        EXPECT_TRUE(back.GetChangedGrid(buffer).IsCellDirty(200 >> 5, 560 >> 5)) << "reaches every buffer";

    // An idle frame draws nothing there.
    mark(200, 560);
    mark(405, 560);
    m_session->Draw();
    // White surviving the frame is the proof that nothing was painted. These two marks stay in
    // place and serve the checks further down.
    EXPECT_EQ(colourAt(200, 560), rgb(white));
    EXPECT_EQ(colourAt(405, 560), rgb(white));

    // A child in the lower rows is put there with the background, and again only when it shows
    // something else: then just the area that changed reaches every buffer.
    auto* patch = new CColourPatch(statBar.get());
    statBar->AddChildAtBack(patch, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    patch->SetRectXYWH(100, 100, 20, 20);  // (100, 502) on the screen
    statBar->Update(0.0f);
    m_session->Draw();
    // The patch covers 100 to 119 across and 502 to 521 down, so this point lies well inside it.
    EXPECT_EQ(colourAt(110, 510), rgb(patch->colour));
    EXPECT_EQ(colourAt(200, 560), rgb(white)) << "the rest of the bar stays as it was";
    mark(110, 510);
    m_session->Draw();
    EXPECT_EQ(colourAt(110, 510), rgb(white)) << "an unchanged child is not put again";
    // Only the field changes and no call reports it, so Draw itself has to find out that the child
    // now looks different.
    patch->colour = CColor(0, 200, 200, 255);
    m_session->Draw();
    EXPECT_EQ(colourAt(110, 510), rgb(patch->colour));
    EXPECT_EQ(colourAt(200, 560), rgb(white));

    // A dialogue moves the button bar's top: its background is drawn again, the stat bar's not.
    buttonBar->SetDialogueMode(true, 300);
    m_session->Draw();
    // The white mark at 405 is gone, which shows a repaint; the one at 200 remains, so the stat
    // bar was left alone.
    EXPECT_EQ(colourAt(405, 560), rgb(buttonBarColour));
    EXPECT_EQ(colourAt(200, 560), rgb(white));
    buttonBar->SetDialogueMode(false, 0);

    statBar->ToggleVisibility();
    m_session->Draw();
    EXPECT_EQ(view.bottom, 600) << "F2 gives the map the whole screen";
    statBar->ToggleVisibility();
    // Set while the bar waits for its first frame back, so the bar's colour below can only come
    // from a fresh paint and not from old pixels.
    mark(200, 560);
    m_session->Draw();
    EXPECT_EQ(view.bottom, 600 - 164);
    EXPECT_EQ(colourAt(200, 560), rgb(statBarColour)) << "back from hiding, the background is drawn again";
}

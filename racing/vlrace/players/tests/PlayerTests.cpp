// Players and racers: building from the race configuration, the factory's choices, heading,
// the network state's checks and smoothing, killing a player and the racer list's bounds.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include <cstring>

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/NetSmoothing.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/world/physics/LevelSimple.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerFactory.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/players/Racer.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/tests/GreyTarga.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/wheels/WheelPtx.h"

namespace {

// Gives each test the files of a four-wheeled car and a two-wheeled bike, and takes down whatever
// race objects the test created. The tests create the player manager themselves, after filling in
// the race configuration, because the players are built from it at that moment.
class PlayerTest : public GameCarFixture {
protected:
    void SetUp() override
    {
        GameCarFixture::SetUp();
        WriteCar("vp_civica");
        WriteCar("vp_cbr929a", {0, 2});
    }
    void TearDown() override
    {
        // The list borrows the players that the manager owns, so it goes first; both go before the
        // base fixture that the cars were built on.
        vlRacerList::DestroyInstance();
        vlPlayerManager::DestroyInstance();
        GameCarFixture::TearDown();
    }
    // Taking the array by reference lets the compiler check that the buffer has exactly the size
    // of a network state.
    static void Encode(const vlPlayer::NetState& state, std::uint8_t (&out)[vlPlayer::kNetStateSize]) { state.Encode(out); }
};

TEST_F(PlayerTest, ManagerBuildsEachConfiguredPlayerWithItsCar)
{
    VLCONFIG.mLoadedRaceConfig.mNumPlayers = 2;
    VLCONFIG.mLoadedRaceConfig.mPlayers[1].mCar = 6;   // vp_cbr929a
    // Without an input channel the player's car is built with no controls at all, which the null
    // check on the bike below relies on.
    VLCONFIG.mLoadedRaceConfig.mPlayers[1].mController = -1;
    vlPlayerManager& players = *vlPlayerManager::CreateInstance();
    ASSERT_NE(vlGetPlayer(0), nullptr);
    ASSERT_NE(vlGetPlayer(1), nullptr);
    EXPECT_EQ(vlGetPlayer(2), nullptr);
    EXPECT_EQ(vlGetPlayer(-1), nullptr);
    EXPECT_EQ(vlGetPlayer(8), nullptr);
    const vlCar& car = *vlGetPlayer(0)->GetCar();
    EXPECT_EQ(car.GetSim()->GetNumWheels(), 4);
    EXPECT_NE(car.GetControls(), nullptr);
    EXPECT_TRUE(car.GetArchetype()->TypeFlags() & 2048);
    // The mask keeps bits 4 to 7, so this asks for bit 4 to be set and the other three to be
    // clear; flags outside the mask may have any value.
    EXPECT_EQ(car.flags & 0xF0, 16);
    const vlCar& bike = *vlGetPlayer(1)->GetCar();
    EXPECT_EQ(bike.GetSim()->GetNumWheels(), 2);
    EXPECT_EQ(bike.GetControls(), nullptr);   // input channel -1
    EXPECT_EQ(bike.GetPowerUpState()->GetRacerId(), 1);
    EXPECT_EQ(Manager().Vehicles().count, 2);

    players.SetCarStateAll(vlCarSim::kWaiting);
    EXPECT_EQ(players.GetCarState(1), vlCarSim::kWaiting);
    // The first argument locks the player's input and the second disconnects the device, which
    // shows as device kind -1.
    players.SetControlAll(false, false);
    EXPECT_TRUE(vlGetPlayer(0)->IsInputLocked());
    EXPECT_EQ(car.GetControls()->deviceKind, -1);
    // One reset has to undo both changes above: the waiting state and the input lock.
    players.ResetAll();
    EXPECT_EQ(players.GetCarState(1), vlCarSim::kDriving);
    EXPECT_FALSE(vlGetPlayer(0)->IsInputLocked());
}

// The player's car takes the damageable panels and the high levels of detail unless a switch
// turns them off or three or more players share one screen; without the high levels it draws
// the one-piece body with its driver, as the opponents do.
TEST_F(PlayerTest, FactoryChoosesThePlayersModelDetail)
{
    // The expected name tells which choices were made: "_high" for the high levels of detail,
    // "_dmg" or "_nodmg" for the panels. Three players on one screen lose both and get
    // vp_civica_nodmg, while the same three in a network race keep both, since each has a screen
    // of their own.
    struct Case {
        const char*  commandLine;
        int          players;
        std::uint8_t network;
        const char*  type;
    } const cases[] = {
        {"vl2", 1, 0, "vp_civica_high_dmg"},
        {"vl2 -nohighlods", 1, 0, "vp_civica_dmg"},
        {"vl2 -nodamage", 1, 0, "vp_civica_high_nodmg"},
        {"vl2", 2, 0, "vp_civica_high_dmg"},
        {"vl2", 3, 0, "vp_civica_nodmg"},
        {"vl2", 3, 1, "vp_civica_high_dmg"},
    };
    for (const Case& c : cases) {
        // Drops the previous row's switches before parsing, so that -nohighlods, for example, does
        // not carry over into the -nodamage row.
        argFreeAll();
        argParseString(c.commandLine);
        VLCONFIG.mLoadedRaceConfig.mNumPlayers = c.players;
        VLCONFIG.mLoadedRaceConfig.mNetworkRace = c.network;
        vlPlayerFactory factory("vp_civica", 0, 0, -1);
        const std::unique_ptr<vlCar> car = factory.Build();
        ASSERT_NE(car, nullptr) << c.commandLine;
        ASSERT_NE(car->GetCarModel(), nullptr) << c.commandLine;
        EXPECT_EQ(car->GetCarModel()->Type().Name(), c.type) << c.commandLine << ", " << c.players << " players";
    }
    // Clears the last row's settings, so that they don't reach a later test.
    argFreeAll();
    VLCONFIG.mLoadedRaceConfig.mNetworkRace = 0;
}

TEST_F(PlayerTest, FactoryPicksTheCitysParticleSet)
{
    // Only paris and tokyo have sets of their own here; another name, such as testphysics, falls
    // back to the one losangeles uses.
    const struct {
        const char* city;
        const char* set;
    } cases[] = {{"paris", "p_props_particle"}, {"tokyo", "t_shared_particle"}, {"losangeles", "l_props_particle"},
                 {"testphysics", "l_props_particle"}, {"", "l_props_particle"}};
    for (const auto& c : cases)
        EXPECT_STREQ(vlPlayerFactory::ParticleSetFor(c.city), c.set) << c.city;
}

// The pattern is projected once over the lit area, so whichever texture the car chooses is
// clamped in both directions.
TEST_F(PlayerTest, FactoryClampsTheHeadlightPatternItChooses)
{
    // Both patterns are written because the choice depends on the car, and either must be found.
    for (const char* name : {"fx_headlight_tex", "fx_headlight_xenon"})
        WriteFile(std::string("texture/") + name + ".tga", GreyTarga2x2());
    d3dSelectDriver("memory");   // textures load onto a device
    ASSERT_TRUE(PIPE.Init());
    viewed = true;
    gfxPruneTextureTable();   // forgets earlier tests' misses of these names
    for (const char* car : {"vp_civica", "vp_s2000"}) {
        gfxTexture* pattern = vlPlayerFactory::HeadlightPattern(car);
        ASSERT_NE(pattern, nullptr) << car;
        // Compares the masked value with both bits together; a plain truth test would also pass
        // with only one direction clamped.
        EXPECT_EQ(pattern->flags & (gfxTexture::kClampU | gfxTexture::kClampV), gfxTexture::kClampU | gfxTexture::kClampV)
            << car;
        gfxReleaseTexture(pattern);
    }
}

TEST_F(PlayerTest, KilledPlayerLeavesItsSlotTheListAndTheWorld)
{
    VLCONFIG.mLoadedRaceConfig.mNumPlayers = 2;
    vlPlayerManager& players = *vlPlayerManager::CreateInstance();
    // Build reads the manager's slots, so the manager has to exist before the list is filled.
    vlRacerList&     racers = *vlRacerList::CreateInstance();
    racers.Build();
    ASSERT_EQ(racers.Count(), 2);
    // Kept for the second Remove below. The pointer stays valid after the kill because the manager
    // holds on to killed players until it goes itself.
    vlPlayer* first = vlGetPlayer(0);
    players.KillPlayer(0);
    EXPECT_EQ(vlGetPlayer(0), nullptr);
    EXPECT_EQ(players.SlotState(0), vlPlayerManager::kKilled);
    // The entry becomes null but still counts, so player 1 stays at index 1.
    EXPECT_EQ(racers.Get(0), nullptr);
    EXPECT_EQ(racers.Count(), 2);
    EXPECT_EQ(Manager().Vehicles().count, 1);
    racers.Remove(first);   // no longer listed: nothing changes
    EXPECT_EQ(racers.Get(1), vlGetPlayer(1));
    // Empties the captured output, so that the message found can only come from the second kill,
    // which meets an empty slot.
    console.clear();
    players.KillPlayer(0);
    EXPECT_NE(console.find("vlPlayerManager::KillPlayer() - player 0 not valid"), std::string::npos);
}

TEST_F(PlayerTest, RacerListRefusesATwentiethRacer)
{
    vlRacerList& racers = *vlRacerList::CreateInstance();
    // Racers of any kind; the list only keeps them.
    struct Opponent : vlRacer {
        int GetObstacleKind() const override { return 1; }
    };
    // Owns the racers, since the list only borrows them; none of them has a car.
    std::vector<std::unique_ptr<vlRacer>> many(20);
    for (auto& racer : many)
        racer = std::make_unique<Opponent>();
    for (int i = 0; i < 19; ++i)
        EXPECT_TRUE(racers.Add(many[i].get()));
    // The first 19 fill indices 0 to 18, and the refused one must leave the count as it was.
    EXPECT_FALSE(racers.Add(many[19].get()));
    EXPECT_EQ(racers.Count(), 19);
}

TEST_F(PlayerTest, HeadingIsMeasuredFromZTowardX)
{
    vlPlayerManager::CreateInstance();
    vlPlayer& player = *vlGetPlayer(0);
    vlCarSim& sim = *player.GetCar()->GetCarSim();
    // Yaw is in radians and heading in degrees. A quarter turn to the other side reads 270 and not
    // -90, so the heading stays on the positive side.
    const struct {
        float yaw, heading;
    } cases[] = {{0.0f, 0.0f}, {1.5707964f, 90.0f}, {-1.5707964f, 270.0f}};
    for (const auto& c : cases) {
        Matrix34 m;
        m.Identity();
        m.RotateY(c.yaw);
        // The car's forward axis is -c.
        m.c.Scale(-1.0f);
        // Negating a second axis along with c keeps the matrix a proper rotation; with only one
        // negated it would be a mirror image.
        m.a.Scale(-1.0f);
        sim.GetBody()->GetMatrix() = m;
        // The heading is worked out in the update, so the new matrix shows in the debug position
        // only after this call.
        player.Update();
        EXPECT_NEAR(player.GetDebugPosition()[3], c.heading, 0.01f) << c.yaw;
    }
}

TEST_F(PlayerTest, ReceivedStatesAreCheckedAndFollowed)
{
    VLCONFIG.mLoadedRaceConfig.mNumPlayers = 1;
    vlPlayerManager::CreateInstance();
    vlPlayer&    player = *vlGetPlayer(0);
    phRigidBody& body = *player.GetCar()->GetCarSim()->GetBody();
    body.SetPosition({0.0f, 1.0f, 0.0f});
    body.SetVelocity({0.0f, 0.0f, 0.0f});

    vlPlayer::NetState state;
    state.pose.Identity();
    // The body stands at x 0, so the error is 10. The fraction closed is 0.01 x 10 = 0.1, and 0.1
    // of 10 m moves it to x 1.
    state.pose.p.Set(10.0f, 1.0f, 0.0f);
    std::uint8_t bytes[vlPlayer::kNetStateSize];
    Encode(state, bytes);
    ASSERT_TRUE(player.SetNetState(bytes));
    player.ApplyNetState(vlNetSmoothing{});
    // 10 m off: it closes 0.01 x 10 of the error.
    EXPECT_NEAR(body.GetPosition().x, 1.0f, 1e-4f);

    // The body is now at x 1, so the error is 29 m, past the limit for smoothing.
    state.pose.p.Set(30.0f, 1.0f, 0.0f);
    Encode(state, bytes);
    ASSERT_TRUE(player.SetNetState(bytes));
    player.ApplyNetState(vlNetSmoothing{});
    EXPECT_FLOAT_EQ(body.GetPosition().x, 30.0f);   // over 20 m: it jumps

    // Each case changes one field in a copy of a state that was just accepted, so a refusal can
    // only be due to that field.
    const auto refused = [&](auto change) {
        vlPlayer::NetState bad = state;
        change(bad);
        std::uint8_t raw[vlPlayer::kNetStateSize];
        Encode(bad, raw);
        return !player.SetNetState(raw);
    };
    EXPECT_TRUE(refused([](vlPlayer::NetState& s) { s.pose.q.Set(0.0f, 0.0f, 0.0f, 0.0f); }));
    // Finite but of length 2: a rotation must be a unit quaternion, not just a nonzero one.
    EXPECT_TRUE(refused([](vlPlayer::NetState& s) { s.pose.q.Set(0.0f, 0.0f, 0.0f, 2.0f); }));
    EXPECT_TRUE(refused([](vlPlayer::NetState& s) { s.pose.p.x = std::numeric_limits<float>::quiet_NaN(); }));
    EXPECT_TRUE(refused([](vlPlayer::NetState& s) { s.velocity.y = std::numeric_limits<float>::infinity(); }));
    // Finite as well, so this shows that speed has an upper bound apart from the check for
    // infinity.
    EXPECT_TRUE(refused([](vlPlayer::NetState& s) { s.velocity.z = 1e30f; }));
    // The game's level over the scene's extent.
    vlLevelSimple level;
    level.InitRooms(scene->level->WorldMin(), scene->level->WorldMax(), scene->level->RoomSize());
    // Positions are held against this level's extent: 5000 lies outside it and 500 inside.
    vlPhysWorld::level = &level;
    EXPECT_TRUE(refused([](vlPlayer::NetState& s) { s.pose.p.x = 5000.0f; }));   // off the level
    EXPECT_FALSE(refused([](vlPlayer::NetState& s) { s.pose.p.x = 500.0f; }));
    // The level is a local variable, so the global pointer must not outlast this test.
    vlPhysWorld::level = nullptr;
}

}   // namespace

namespace {

// Adds the input devices and the game state that HUD keys need. Teardown runs in reverse order of
// setup, with the players going last, in the base class.
class PlayerHudTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // Clears the simulated devices before input starts, so that no key is still down from an
        // earlier test.
        di8HeadlessReset();
        ioInit(nullptr);
        vlGameState::Create();
    }
    void TearDown() override
    {
        vlGameState::Destroy();
        ioShutdown();
        PlayerTest::TearDown();
    }
    // One frame of the players with exactly this key down.
    void Frame(int key)
    {
        // Sets both keys the tests use, Tab (15) and M (50), so the one not named is released;
        // passing 0 releases both.
        for (int k : {15, 50})
            di8Headless().Key(k, k == key);
        // Devices are read first, then players, then cars. A key that a player takes from its
        // car's mapper therefore reaches it one frame late.
        ioUpdate();
        vlPlayerManager::GetInstance()->Update();
        Manager().UpdateAll();   // the cars' inputs read their mappers after the players
    }
    // Copies the pending requests before processing them, which empties the queue, so each call
    // returns only what was asked for since the last one.
    std::vector<int> Requests()
    {
        std::vector<int> out;
        vlGameState& state = *vlGameState::GetInstance();
        for (int i = 0; i < state.PendingCount(); ++i)
            out.push_back(state.PendingRequest(i));
        state.ProcessRequests();
        return out;
    }
};

TEST_F(PlayerHudTest, PlayersWithAViewGetAHudWhoseMapTheirKeyToggles)
{
    VLCONFIG.mLoadedRaceConfig.mNumPlayers = 2;
    // A view of -1 means nothing is drawn for this player, so CreateHuds passes it over.
    VLCONFIG.mLoadedRaceConfig.mPlayers[1].mView = -1;
    VLCONFIG.mLoadedRaceConfig.mPlayers[1].mController = -1;
    vlPlayerManager& players = *vlPlayerManager::CreateInstance();
    players.CreateHuds();
    ASSERT_NE(vlGetPlayer(0)->GetHud(), nullptr);
    EXPECT_EQ(vlGetPlayer(1)->GetHud(), nullptr);
    vlGetPlayer(0)->SetHudDrawn(false);
    // This player has no HUD, so the call also checks that hiding one that isn't there does no
    // harm.
    vlGetPlayer(1)->SetHudDrawn(false);
    EXPECT_FALSE(vlGetPlayer(0)->GetHud()->IsDrawn());

    hudHud& hud = *vlGetPlayer(0)->GetHud();
    Frame(50);   // M
    EXPECT_TRUE(hud.IsMapShown());
    // The key is still down from the frame before; holding it must not toggle the map again.
    Frame(50);
    EXPECT_TRUE(hud.IsMapShown());
    // Releases the key, so that the next frame counts as a new press and only the race state can
    // stop it.
    Frame(0);
    vlRaceStateNow().state = 6;   // the results: the map stays as it is
    Frame(50);
    EXPECT_TRUE(hud.IsMapShown());
    // The race state is shared, so it is put back for the tests that follow.
    vlRaceStateNow().state = 0;
}

TEST_F(PlayerHudTest, TheTalkKeyOpensTheChatKeyboardAndClosingItResumes)
{
    vlRaceConfig& race = VLCONFIG.mLoadedRaceConfig;
    race.mNumPlayers = 2;
    race.mNetworkRace = true;
    // Slot 0 is the local player's; slot 1 would need a connected member of the session and so
    // stays empty.
    race.mLocalNetworkSlot = 0;
    race.mPlayers[0].mChat = 0;
    vlPlayerManager& players = *vlPlayerManager::CreateInstance();
    players.CreateHuds();
    ASSERT_EQ(vlGetPlayer(1), nullptr);   // no peer connected
    vlPlayer& local = *vlGetPlayer(0);
    const hudHud& hud = *local.GetHud();

    Frame(15);   // Tab: the input's mapper sees it, the player the frame after
    EXPECT_FALSE(hud.IsKeyboardActive());
    Frame(15);
    EXPECT_TRUE(hud.IsKeyboardActive());
    EXPECT_EQ(Requests(), std::vector<int>{kRequestPauseLocal});
    vlGameState::GetBase()->SetLocallyPaused(true);   // as the shell does for the request
    // Lets go of Tab, since closing needs a fresh press.
    Frame(0);
    Frame(15);   // read from the keyboard itself while paused
    EXPECT_FALSE(hud.IsKeyboardActive());
    EXPECT_EQ(Requests(), (std::vector<int>{kRequestResumeLocal, kRequestResume}));

    // Opened from the pause menu, closing goes back to it.
    vlGameState::GetBase()->SetLocallyPaused(true);
    // Opened while already paused, so the keyboard remembers that and closing it must not resume
    // the game.
    local.ToggleKeyboard();
    EXPECT_TRUE(vlChatPausedWhenActivated());
    local.ToggleKeyboard();
    EXPECT_FALSE(hud.IsKeyboardActive());
    // Covers both toggles, as the queue was last emptied before them: neither a pause nor a resume
    // was asked for.
    EXPECT_TRUE(Requests().empty());
    // A reset also forgets that the chat was opened from a pause.
    local.Reset();
    EXPECT_FALSE(vlChatPausedWhenActivated());
}

} // namespace

// The demo adventure played in the game object's frame loop, as the program will once its menus
// exist: the game object is created and loads its data as at start-up (the start-up music
// plays), a new game begins on "Demo/Town" (the hero, the second ready-made character since the
// player has none of their own, on lit ground, the fog of war pushed back around him), the hero
// walks to the crypt door, which opens, and through it onto "Demo/Crypt",
// where the patrolling goblins see and attack him; he strikes one down and it drops its loot, and
// goes back up the stairs in the crypt's west to the town.
// The hero's walks and blows stand in for the player's clicks, which no screen turns into orders
// yet. Time is the headless back end's virtual clock and the random generators are seeded, so
// the screenshots taken at fixed moments equal the kept ones (their digests in
// tests/data/AdventureScreens.txt; UPDATE_QURN_SCREENSHOT rewrites them), and a second run in a
// fresh game folder gives the same pictures and the same loot.

#include "rpg/tests/DemoGame.h"
#include "rpg/tests/KeptScreenshot.h"

#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/ai/skeleton/SkeletonTransition.h"
#include "rpg/content/dialog/DialogTreeDisplay.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/sound/speech/VoiceOverPlayer.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/rules/actions/CharacterScriptActions.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/script/tests/ScriptTestSupport.h"
#include "rpg/session/GameCreation.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include "platform/audio/headless/HeadlessAudio.h"
#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr DWORD kFrameMilliseconds = 100;  // three updates of 1/30 s and one draw
constexpr const char* kGoblins[] = {"Goblin 1", "Goblin 2", "Goblin 3"};

// What one run of the adventure shows: its screenshots (24-bit TGA files) by name, and the loot.
struct SRun {
    std::map<std::string, std::string> shots;
    std::string                        loot;
    std::vector<std::string>           reports;  // what the maps' scripts reported
};

CLayerPart* FindPart(CLayer& map, const char* name)
{
    CObjectList found;
    map.GetSortList().NameQuery(found, name, 0, 0, 0);
    CLayerPart* part = found.GetCount() ? static_cast<CLayerPart*>(found[0]) : nullptr;
    found.Clear();
    return part;
}

SFloatPoint At(const CLayerPart& part)
{
    SFloatPoint at;
    part.GetMapPosition(at);
    return at;
}

float Distance(const CLayerPart& part, float x, float y)
{
    const SFloatPoint at = At(part);
    return std::hypot(at.x - x, at.y - y);
}

CSkeletonAI* Brain(CLayerPart* part)
{
    return part ? static_cast<CSkeletonAI*>(part->FindAI(CSkeletonAI::GetStaticClassInfo(), false)) : nullptr;
}

class DemoAdventure : public ScreenTest {
protected:
    void TearDown() override
    {
        delete GetGame();  // as the window procedure does when a test ends early
        ScreenTest::TearDown();
    }

    CLayerHolder&   Game() { return *static_cast<CLayerHolder*>(GetGame()); }
    CLayer&         Map() { return *Game().GetCurrentActiveLayer(); }
    CEntityWalking& Hero() { return *static_cast<CEntityWalking*>(Game().GetFirstPlayerCharacter()); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Sleep(kFrameMilliseconds);
            Game().RunFrame();
        }
    }
    // Frames until the condition holds, at most `limit`; answers whether it held.
    template <typename Condition>
    bool FramesUntil(int limit, Condition done)
    {
        for (int i = 0; i < limit && !done(); ++i) Frames(1);
        return done();
    }

    // Walks the hero as a click on the ground would; answers whether the walk ended there.
    bool WalkHeroTo(float x, float y, int limit)
    {
        auto* walk = new CEntityBehaviorMoveToPos;
        walk->ResetToDefaults();
        walk->MoveTo(&Hero(), {x, y}, 1.0f, false, 0.0f, 1.0f);
        Hero().GetBehaviorStack().Push(Hero(), walk, BlockingPriority::kInterruptable);
        // A walk into a map change ends with the hero on the other map.
        CLayer* from = &Map();
        return FramesUntil(limit, [&] {
            return Game().GetCurrentActiveLayer() != from || !Game().GetFirstPlayerCharacter() ||
                   Hero().GetBehaviorStack().GetCount() == 0;
        });
    }

    // The back buffer after a frame with the view centred on the hero, as a 24-bit TGA file.
    void Screenshot(SRun& run, const char* name)
    {
        Hero().GetBehaviorStack().Clear(Hero());
        const SFloatPoint at = At(Hero());
        Game().MoveViewTo(at.x, at.y, 0, 0);
        Frames(1);
        const std::string file = std::string("Adventure ") + name + ".tga";
        EXPECT_TRUE(Game().GetBackBuffer()->SaveTga(file.c_str(), 0));
        std::ifstream in(m_root / "Data" / file, std::ios::binary);
        run.shots[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    SRun Play();
};

SRun DemoAdventure::Play()
{
    SRun run;
    const CReportRecorder recorder;
    std::filesystem::remove_all(m_root / "Data");
    CopyDemoGame(m_root);
    if (HasFatalFailure()) return run;
    CreateGameSession();
    // The hero's new game below stands in for the menu's Start Game: the menu (whose flies draw
    // from the generators) goes first, and the game's numbers start from the seeds after it.
    if (CMainMenuBase* menu = CMainMenuBase::GetCurrent()) menu->Destroy();
    g_FirstRandom.Seed(1);
    g_SecondRandom.Seed(2);
    Game().SetActive(true);
    CMousePointer::GetInstance().SetPosition(400, 300);  // away from the edges that scroll the view

    // The start-up song plays through the audio driver.
    HeadlessAudioClearCapture();
    Frames(5);
    int loud = 0;
    for (std::int16_t sample : HeadlessAudioCapture()) loud += std::abs(int{sample}) > 1000;
    EXPECT_GT(loud, 1000) << "the start-up music is silent";

    // A new game on the town: the hero at the start, on lit ground, the fog opened around him.
    EXPECT_TRUE(Game().StartNewGame(1, nullptr, nullptr, 0));
    if (!Game().GetCurrentActiveLayer() || !Game().GetFirstPlayerCharacter()) {
        ADD_FAILURE() << "no map or no hero";
        return run;
    }
    EXPECT_STREQ(Map().GetName(), "Demo/Town");
    EXPECT_LT(Distance(Hero(), 560, 560), 20.0f);
    EXPECT_NE(CAICharacterProfile::GetWeaponInUse(&Hero()), nullptr) << "the town's first load gives a sword";
    const CAICharacterProfile* hero = CAICharacterProfile::GetFromLayerPart(&Hero());
    EXPECT_STREQ(hero ? hero->GetUserAssignedName().GetCString() : "(none)", "Brenna")
        << "player 0 without a character file or a pending one is the second ready-made character";
    EXPECT_TRUE(GetVoiceOverPlayer() && GetVoiceOverPlayer()->GetStream().IsPlaying()) << "and greets the party";
    // The smith's question stands until the hero answers; the party may not leave while it does.
    EXPECT_TRUE(CDialogTreeDisplay::IsInDialog(&Hero())) << "the smith asks about his sword";
    CDialogTreeDisplay::CancelDialogOf(&Hero());
    Frames(5);
    const CPlasmaTileMap& town = *Map().GetSaveData().GetTerrain();
    EXPECT_EQ(town.GetFog(560 / 64, 560 / 64), 128u) << "open around the hero";
    EXPECT_EQ(town.GetFog(1280 / 64, 0), 0u) << "fogged far away";
    EXPECT_GT(town.GetLight(704 / 64, 512 / 64) >> 16, 160u) << "the square is lit warm";
    Screenshot(run, "Town");

    // Near the door it opens; through its doorway lies the crypt.
    WalkHeroTo(1000, 360, 150);
    auto* door = static_cast<CEntityAnimated*>(FindPart(Map(), "Crypt Door"));
    EXPECT_TRUE(door && FramesUntil(20, [&] { return std::string(door->GetCurrentSequenceName()) == "Open"; }));
    Screenshot(run, "Door");
    WalkHeroTo(1000, 298, 100);
    EXPECT_TRUE(FramesUntil(20, [&] { return std::string(Map().GetName()) == "Demo/Crypt"; }));
    EXPECT_STREQ(Map().GetName(), "Demo/Crypt");
    EXPECT_LT(Distance(Hero(), 170, 400), 40.0f) << "the party arrives at the crypt stairs";
    Screenshot(run, "Crypt");

    // The goblins patrol round their homes until one sees the hero coming and attacks him.
    std::map<std::string, SFloatPoint> homes;
    for (const char* name : kGoblins)
        if (CLayerPart* goblin = FindPart(Map(), name)) homes[name] = At(*goblin);
    EXPECT_EQ(homes.size(), 3u);
    Frames(20);
    int patrolling = 0;
    for (const auto& [name, home] : homes) {
        CLayerPart* goblin = FindPart(Map(), name.c_str());
        patrolling += goblin && Brain(goblin)->GetState() == SkeletonState::kPatrol && Distance(*goblin, home.x, home.y) > 10.0f;
    }
    EXPECT_GT(patrolling, 0) << "no goblin patrols";
    const float healthy = Hero().GetHitPoints();
    std::string attacker;
    WalkHeroTo(360, 400, 100);
    EXPECT_TRUE(FramesUntil(200, [&] {
        for (const char* name : kGoblins) {
            CLayerPart* goblin = FindPart(Map(), name);
            if (goblin && Brain(goblin)->GetState() == SkeletonState::kAttack && goblin->GetTarget() == &Hero()) attacker = name;
        }
        return !attacker.empty() && Hero().GetHitPoints() < healthy;
    })) << "no goblin saw and hurt the hero";
    Screenshot(run, "Attack");

    // The hero strikes the attacker down; it drops loot of its list where it fell.
    auto blow = std::make_unique<CActionExecutePlugInBehaviorMethod>();
    blow->ResetToDefaults();
    SFloatPoint fell{};
    int blows = 0;
    const auto foe = [&] { return static_cast<CEntityWalking*>(FindPart(Map(), attacker.c_str())); };
    for (; foe() && foe()->GetHitPoints() > 0 && blows < 20; ++blows) {
        fell = At(*foe());
        Hero().SetTarget(foe());
        blow->Execute(&Map(), nullptr, nullptr, &Hero());
        Frames(3);
    }
    EXPECT_TRUE(foe() && foe()->GetHitPoints() == 0.0f) << "the goblin did not fall";
    Frames(10);
    EXPECT_TRUE(foe() && std::string(foe()->GetCurrentSequenceName()) == "Death") << "the goblin lies where it fell";
    CObjectList near;
    const RECT area{static_cast<LONG>(fell.x) - 60, static_cast<LONG>(fell.y) - 60, static_cast<LONG>(fell.x) + 60,
                    static_cast<LONG>(fell.y) + 60};
    Map().GetSortList().AreaQuery(near, &area, 0, 0, 0, 0);
    for (std::uint32_t i = 0; i < near.GetCount(); ++i)
        if (auto* part = static_cast<CLayerPart*>(near[i]); part->IsKindOf(CEntityBase::GetStaticClassInfo()))
            if (const std::string model = static_cast<CEntityBase*>(part)->GetModelName(); model.rfind("Loot/", 0) == 0)
                run.loot = model;
    near.Clear();
    // Paused, the game shows the pointer.
    Game().Pause(false);
    CMousePointer::GetInstance().SetPosition(470, 250);
    Screenshot(run, "Loot");
    Game().Resume(false);

    // Back west, the door at the head of the stairs opens; through its doorway the party climbs
    // to the town and stands in front of the crypt door.
    WalkHeroTo(demo::kCryptStairsDoorX, demo::kCryptStairsDoorY + 80, 200);
    auto* stairs = static_cast<CEntityAnimated*>(FindPart(Map(), demo::kCryptStairsDoor));
    EXPECT_TRUE(stairs && FramesUntil(20, [&] { return std::string(stairs->GetCurrentSequenceName()) == "Open"; }));
    WalkHeroTo(demo::kCryptStairsDoorX, demo::kCryptStairsDoorY - 2, 100);
    EXPECT_TRUE(FramesUntil(20, [&] { return std::string(Map().GetName()) == demo::kTownMap; }));
    EXPECT_STREQ(Map().GetName(), demo::kTownMap);
    EXPECT_LT(Distance(Hero(), 1000, 360), 40.0f) << "the party arrives at the steps of the crypt door";
    run.reports = recorder.reports;

    delete GetGame();
    return run;
}

TEST_F(DemoAdventure, ANewGameGoesThroughTheDoorToTheGoblinsAndTheLootAndBackTheSameWayTwice)
{
    const SRun first = Play();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(first.loot, "Loot/Healing Draught") << "the seeded loot";
    EXPECT_EQ(first.reports, std::vector<std::string>{}) << "both ways between the maps are sound";
    const SRun second = Play();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(second.loot, first.loot);
    ASSERT_EQ(first.shots.size(), second.shots.size());
    for (const auto& [name, shot] : first.shots)
        EXPECT_TRUE(second.shots.at(name) == shot) << name << " differs in the second run";

    ExpectDigestsMatch(first.shots, "AdventureScreens.txt", "qurn-adventure-");
}

}  // namespace

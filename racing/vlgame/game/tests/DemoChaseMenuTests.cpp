// The demo's night chase reached by the session script's keys alone, as a person reaches it: the
// title, a new save and the main menu, where the city's career races (the chase is its hookman's
// race) are locked until the races are unlocked; "allroutes" typed on the options' cheat code
// screen unlocks them, and the way Arcade, Los Angeles, Career races, Night Patrol, Night Chase,
// the default settings and the car, then Enter, starts the chase. Up held, the player drives off
// the start towards the parked police car under the helicopter.
// Keys are decided from the screens shown (the test reads them and sets nothing) and played through
// the session script as a person's would be.

#include "racing/vlai/OpponentManager.h"
#include "racing/vlai/police/CopHeli.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/CheatCodeKeysTestSupport.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/vlgame/tests/LiveKeyWalkTestSupport.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceState.h"

#include <cstring>

namespace {

// Racing frames with Up held; the police car and helicopter are looked at on the last.
constexpr int kDrivenFrames = 240;
// The session's bound: about three times what the walk and the drive need.
constexpr unsigned long kSessionPasses = 60 * 60 * 4;

enum class Stage { Save, Cheat, ToChase, Launching, Driving, Done };

struct ChaseWalk : LiveKeyWalk {
    explicit ChaseWalk(const std::filesystem::path& folder) : LiveKeyWalk(folder, kSessionPasses) {}
    Stage              stage = Stage::Save;
    SaveCreatingPlayer save;
    CheatCodeTyper     unlockRaces{"allroutes"};
    int                racingFrames = 0;
    // What the walk saw on its way.
    bool  careerLockedBeforeCode = false, chaseOpenAfterCode = false;
    float startX = 0, drivenX = 0;
    int   policeCars = 0, opponents = 0;
    bool  helicopterShown = false;
};

const vlFeMainMenu::Rows& Rows(vlFeHUB& hub) { return *static_cast<vlFeMainMenu*>(hub.GetScreen(eMainMenu))->GetRows(); }

int ChaseHookman()
{
    int hookman = -1;
    return vlCityData::GetInstance()->FindHookman(kCityLosAngeles, kDemoChaseHookman, &hookman) ? hookman : -1;
}

int ChaseRace()
{
    int race = -1;
    return vlCityData::GetInstance()->LookupRace(kCityLosAngeles, kDemoChaseRace, &race) ? race : -1;
}

// The city's "Career races" item of the race-type row (null when the row has none), and whether
// it and the chase's item of its hookman's row are open.
const vlUiFlowControl::Item* CareerRaces(const vlFeMainMenu::Rows& rows)
{
    return rows.raceType[kCityLosAngeles]->FindItemByValue(kFeHookmanRace);
}
bool ChaseOpen(const vlFeMainMenu::Rows& rows)
{
    const int                    hookman = ChaseHookman();
    const vlUiFlowControl::Item* career = CareerRaces(rows);
    if (hookman < 0 || !career || career->IsDisabled() || !rows.hookmanRaces[kCityLosAngeles][hookman])
        return false;
    const vlUiFlowControl::Item* chase = rows.hookmanRaces[kCityLosAngeles][hookman]->FindItemByValue(ChaseRace());
    return chase && !chase->IsDisabled();
}

int NextKeyTowardTheChase(vlFeHUB& hub, const vlFeMainMenu::Rows& rows)
{
    const int hookman = ChaseHookman();
    return NextKeyAlong(hub, *rows.flow,
                        {{rows.first.Get(), kMainSelectionVar, kFeArcade},
                         {rows.city.Get(), kCityVar, kCityLosAngeles},
                         {rows.raceType[kCityLosAngeles].Get(), kArcadeRaceTypeVar, kFeHookmanRace},
                         {rows.hookmen[kCityLosAngeles].Get(), kRaceHookmenVar, hookman},
                         {rows.hookmanRaces[kCityLosAngeles][hookman].Get(), kRaceVar, ChaseRace()},
                         {rows.raceSettings.Get(), kIsRaceCustomizedVar, 0},
                         {rows.arcadeVehicles.Get(), kVehiclePlayer1Var, vlFindName(vlCarNames, kDemoCar)}});
}

void LookAtTheChase(ChaseWalk& walk, const vlPlayer& player)
{
    walk.drivenX = player.GetMatrix().d.x - walk.startX;
    aiOpponentManager* manager = aiOpponentManager::GetInstance();
    walk.opponents = manager ? manager->Count() : 0;
    walk.policeCars = 0;
    for (int i = 0; i < walk.opponents; ++i)
        if (manager->Opponent(i).HasCar() && manager->Opponent(i).ControllerClassOf() == aiOpponent::kClassPolice)
            ++walk.policeCars;
    walk.helicopterShown = manager && manager->HelicopterCount() == 1 && manager->Helicopter(0).Looks().Shown();
}

void WalkStage(ChaseWalk& walk)
{
    vlGameState* machine = vlGameState::GetInstance();
    vlFeHUB*     hub = machine->GetState() == kStateFrontEnd ? vlFeHUB::Get() : nullptr;
    switch (walk.stage) {
    case Stage::Save:
        if (walk.save.Step(hub, walk.keys)) {
            const vlUiFlowControl::Item* career = CareerRaces(Rows(*hub));
            walk.careerLockedBeforeCode = career && career->IsDisabled();
            walk.stage = Stage::Cheat;
        }
        break;
    case Stage::Cheat:
        if (walk.unlockRaces.Step(hub, walk.keys))
            walk.stage = Stage::ToChase;
        break;
    case Stage::ToChase: {
        if (!ScreenReady(hub, eMainMenu))
            break;
        const vlFeMainMenu::Rows& rows = Rows(*hub);
        walk.chaseOpenAfterCode = ChaseOpen(rows);
        if (!walk.chaseOpenAfterCode)
            break;
        const int key = NextKeyTowardTheChase(*hub, rows);
        walk.keys.Press(key);
        if (key == kKeyEnter)
            walk.stage = Stage::Launching;
        break;
    }
    case Stage::Launching:
    case Stage::Driving: {
        vlPlayer* player = vlGetPlayer(0);
        if (machine->GetState() != kStateGame || vlRaceStateNow().state != vlRaceStateDerived::kRacing || !player)
            break;
        if (walk.stage == Stage::Launching) {
            walk.startX = player->GetMatrix().d.x;
            TestKeys()(ScriptedDriver::kGasKey, true);
            walk.stage = Stage::Driving;
        }
        LookAtTheChase(walk, *player);
        if (++walk.racingFrames >= kDrivenFrames) {
            TestKeys()(ScriptedDriver::kGasKey, false);
            walk.live.Close();
            walk.stage = Stage::Done;
        }
        break;
    }
    case Stage::Done: break;
    }
}

class DemoChaseMenu : public DemoFrontEndFolder {};

TEST_F(DemoChaseMenu, WithTheRacesUnlockedTheCareerRacesOfferTheChaseAndItStartsWithItsPoliceCar)
{
    ChaseWalk walk(folder);
    EXPECT_EQ(walk.Run(Main, [&walk] { WalkStage(walk); }), 0);

    EXPECT_TRUE(walk.careerLockedBeforeCode);
    EXPECT_TRUE(walk.chaseOpenAfterCode);
    ASSERT_EQ(walk.stage, Stage::Done) << "stopped at stage " << static_cast<int>(walk.stage) << "\n" << console;
    EXPECT_EQ(std::strcmp(VLCONFIG.mLoadedRaceConfig.mRaceName, kDemoChaseRace), 0)
        << "loaded " << VLCONFIG.mLoadedRaceConfig.mRaceName;
    EXPECT_EQ(VLCONFIG.mLoadedRaceConfig.mTimeOfDay, kTodMidnight);
    EXPECT_EQ(MissingFileLines(console), "");
    // The chase's one opponent is the police car, under the helicopter, and Up drove the player on.
    EXPECT_EQ(walk.opponents, 1);
    EXPECT_EQ(walk.policeCars, 1);
    EXPECT_TRUE(walk.helicopterShown);
    EXPECT_GT(walk.drivenX, 10.0f);
}

} // namespace

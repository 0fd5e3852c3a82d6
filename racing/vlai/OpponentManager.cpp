/*
 * Builds a race's opponents and helicopters and, each frame, refills one shared picture of the
 * race, m_race, which the opponents reach through the pointer given to them at Init. Update
 * gathers the players, the opponents, the battle objective and the triggers in that order, then
 * runs the opponents and reports their positions to the race. An opponent has two numbers, its
 * place in m_opponents and its entry in the race definition, and m_entries turns the first into
 * the second. The static functions work on the single instance in g_manager.
 */
#include "racing/vlai/OpponentManager.h"

#include "racing/vlai/CopController.h"
#include "racing/vlai/CopMgr.h"

#include "racing/vlcar/Car.h"
#include "racing/vlcar/CarSim.h"
#include "racing/vlcar/PowerUpState.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/Cheats.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/world/CityWorld.h"
#include "racing/vlgame/world/GroundPlane.h"
#include "racing/vlgame/world/ObstacleGrid.h"
#include "racing/vlrace/Player.h"
#include "racing/vlrace/PlayerManager.h"
#include "racing/vlrace/BattleRace.h"
#include "racing/vlrace/RaceBase.h"
#include "racing/vlrace/Racer.h"
#include "racing/vlrace/RaceManager.h"
#include "racing/vlrace/RaceState.h"
#include "racing/vlrace/VehInput.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/zel/src/core/Output.h"

#include <algorithm>

namespace {

// Owning raw pointer, null before the first Create and after Destroy.
aiOpponentManager* g_manager = nullptr;

// The caller passes the velocity because players and opponents each report their own; type is 0
// for a player and 1 for an opponent. Fields not set here, such as team, police and signalling,
// are left for the caller to fill in.
aiBrainObstacle SeenCar(vlCar& car, const Vector3& velocity, int type)
{
    aiBrainObstacle seen;
    seen.position = car.GetMatrix()->d;
    // Forward is the negated c axis of the car's matrix; without the minus every car would be seen
    // facing backwards.
    seen.forward = -car.GetMatrix()->c;
    seen.velocity = velocity;
    seen.type = type;
    const vlPowerUpState* powerUps = car.GetPowerUpState();
    seen.shielded = powerUps != nullptr && powerUps->GetActiveType() == vlPowerUpState::kStealth;
    seen.disabled = aiOpponent::OutOfAction(*car.GetCarSim());
    return seen;
}

} // namespace

aiOpponentManager* aiOpponentManager::Create()
{
    // Deleting null does nothing, so the first call needs no test. On a later call the previous
    // manager and its opponents are freed, and pointers taken from GetInstance earlier become
    // invalid.
    delete g_manager;
    g_manager = new aiOpponentManager;
    return g_manager;
}

void aiOpponentManager::Destroy()
{
    delete g_manager;
    g_manager = nullptr;
}

aiOpponentManager* aiOpponentManager::GetInstance() { return g_manager; }

// For an opponent's car playerIndex is the place in m_opponents, not the race entry. The pointer
// comparison decides last: an index in range still gives null when that opponent holds a different
// car.
aiOpponent* aiOpponentManager::OwnerOf(const vlCar& car)
{
    // An opponent's car carries its opponent index.
    if (g_manager == nullptr || car.opponent == 0 || car.playerIndex >= g_manager->Count())
        return nullptr;
    aiOpponent& owner = g_manager->Opponent(car.playerIndex);
    return owner.GetCar() == &car ? &owner : nullptr;
}

bool aiOpponentManager::RecoversOwnWreck(const vlCar& car)
{
    const aiOpponent* owner = OwnerOf(car);
    return owner != nullptr && owner->RecoversOwnWreck();
}

bool aiOpponentManager::ResetInWater(vlCar& car)
{
    aiOpponent* owner = OwnerOf(car);
    if (owner == nullptr)
        return false;
    owner->ResetInWater();
    return true;
}

// Cooperative mode gives team 2 to the first half of all racers. With 2 players and 6 opponents
// the half is (6 + 2) / 2 = 4, so opponents 0 and 1 (racers 2 and 3) get team 2 and opponents 2 to
// 5 get team 1. Modes other than this and melee alternate: with 1 player, opponent 0 is racer 1
// and gets team 1, opponent 1 is racer 2 and gets team 2.
int aiOpponentManager::TeamOf(int teamMode, int players, int index, int count)
{
    if (teamMode == kTeamMelee)
        return 1;
    if (teamMode == kTeamCooperative)
        return players + index < (count + players) / 2 ? 2 : 1;
    return (players + index) % 2 != 0 ? 1 : 2;
}

void aiOpponentManager::Init(bool raceResourcesOpened)
{
    vlRaceManager* races = vlRaceManager::GetInstance();
    vlCityLevel*   level = vlCityLevel::GetInstance();
    if (races == nullptr || races->GetRace() == nullptr) {
        coreDisplayf("aiOpponentManager:Init");
        return;
    }
    Init(*races->GetRace(), level != nullptr ? &level->Roads() : nullptr, level != nullptr ? &level->Router() : nullptr,
         raceResourcesOpened);
    // Set here because the other overload does not touch the obstacle grid. Without a city level
    // it is null, and UpdatePlayers then skips the grid.
    m_race.obstacles = level != nullptr ? &level->Obstacles() : nullptr;
}

void aiOpponentManager::Init(vlRaceBase& race, aiRailNetwork* network, const aiRouter* router, bool raceResourcesOpened)
{
    coreDisplayf("aiOpponentManager:Init");
    // Comes before the mAI test so that a race without AI ends up with no opponents rather than
    // those of the race before.
    ReleaseOpponents();
    const vlRaceConfig& config = VLCONFIG.mLoadedRaceConfig;
    if (config.mAI == 0)
        return;
    m_race.network = network;
    m_race.router = router;
    m_race.shortcuts = &race.GetShortcuts();
    m_race.raceType = config.mRaceType;
    m_race.battle = vlBattleRace::IsBattleType(config.mRaceType);
    // UpdatePlayers uses this capacity as its limit, so the reserve must come before the first
    // frame; it also keeps the push_back there from reallocating.
    m_race.players.reserve(8);
    const int count = race.GetOpponentCount();
    m_opponents.reserve(static_cast<std::size_t>(count));
    m_race.opponents.reserve(static_cast<std::size_t>(count));
    m_entries.reserve(static_cast<std::size_t>(count));
    int cops = 0;
    for (int i = 0; i < count; ++i) {
        const vlRaceOpponentDef& entry = race.GetOpponent(i);
        // The && keeps ++cops from running for other kinds. With kMaxCops at 16 the 17th police
        // entry is skipped, while entries of other kinds after it are still built.
        if (entry.kind == vlRaceOpponentDef::kPolice && ++cops > kMaxCops) {
            coreErrorf("aiOpponentManager:Init - police car %d refused: the police take at most %d", i, kMaxCops);
            continue;
        }
        const char* carName = vlNameOf(vlCarNames, entry.car);
        auto        opponent = std::make_unique<aiOpponent>();
        // The index is the place in m_opponents, which falls behind i once an entry is refused: if
        // entry 16 is refused, entry 17 becomes opponent 16 and m_entries[16] holds 17.
        opponent->Init(static_cast<int>(m_opponents.size()), carName != nullptr ? carName : "", entry, &m_race,
                       raceResourcesOpened);
        opponent->resetRequested = 0;
        // Both i and count refer to the race's own list, so a refused police car still uses up its
        // turn when teams are dealt.
        opponent->team = TeamOf(config.mTeamMode, config.mNumPlayers, i, count);
        if (entry.competitor != 0)
            ++m_competitors;
        m_opponents.push_back(std::move(opponent));
        m_entries.push_back(i);
    }
    AddHelicopters(race, network, router);
    // Every trigger starts as unoccupied, so a player already standing in one at the first update
    // counts as entering it.
    m_triggerInside.assign(race.mTriggers.GetTriggers().size(), 0);
    // The race's police areas, where no police car respawns and over which helicopters circle.
    aiCopMgr::ClearImmuneAreas();
    for (const vlRaceCopNode& node : race.mCopNodes)
        aiCopMgr::AddRespawnImmuneArea({node.position, node.radiusSquared});
    m_rotation = 0;
    Reset();
}

void aiOpponentManager::AddHelicopters(const vlRaceBase& race, const aiRailNetwork* network, const aiRouter* router)
{
    for (const vlRaceHelicopterDef& def : race.GetHelicopters()) {
        // The helicopter gets the address of m_race.players, so it sees the list as refilled each
        // frame.
        auto helicopter = std::make_unique<aiCopHeli>(aiCopHeliWorld{network, router, &m_race.players});
        helicopter->Load(def);
        // Ownership moves to m_helicopters when the registration succeeds; a refused helicopter is
        // destroyed at the end of this pass. Moving the unique_ptr leaves the registered address
        // valid.
        if (aiCopMgr::AddHelicopter(helicopter.get()))
            m_helicopters.push_back(std::move(helicopter));
    }
}

void aiOpponentManager::ReleaseOpponents()
{
    if (vlRacerList* list = vlRacerList::GetInstance())
        for (const auto& opponent : m_opponents)
            list->Remove(opponent.get());
    m_opponents.clear();
    m_race.opponents.clear();
    m_entries.clear();
    m_helicopters.clear();
    m_competitors = 0;
}

// Stops at the first opponent refused, and those added before it stay in the list. Opponents
// without a car are passed over and do not count as a failure.
bool aiOpponentManager::AddToRacerList(vlRacerList& list)
{
    for (const auto& opponent : m_opponents)
        if (opponent->HasCar() && !list.Add(opponent.get())) {
            coreErrorf("aiOpponentManager:AddToRacerList - the racer list is full: opponent %d left out",
                       opponent->Index());
            return false;
        }
    return true;
}

void aiOpponentManager::Reset()
{
    m_rotation = 0;
    for (auto& opponent : m_opponents)
        opponent->Reset();
}

void aiOpponentManager::SkipPreRacePaths()
{
    for (auto& opponent : m_opponents)
        if (opponent->HasCar())
            opponent->Controller()->SkipPreRacePath();
}

// Cars are packed without gaps, so a slot number is not an obstacle index. With cars in slots 0
// and 2, m_playerObstacle starts 0, -1, 1; UpdateBattle relies on this map to find the carrier.
void aiOpponentManager::UpdatePlayers()
{
    m_race.players.clear();
    for (int i = 0; i < kPlayerSlots; ++i) {
        vlPlayer* player = vlGetPlayer(i);
        vlCar*    car = player != nullptr ? player->GetCar() : nullptr;
        m_playerObstacle[i] = -1;
        if (car == nullptr || m_race.players.size() == m_race.players.capacity())
            continue;
        m_playerObstacle[i] = static_cast<int>(m_race.players.size());
        // The players' cars stand in the obstacle grid for every AI car to steer round.
        if (m_race.obstacles != nullptr)
            m_race.obstacles->Update(*player);
        m_race.players.push_back(SeenCar(*car, player->GetVelocity(), 0));
        m_race.players.back().team = player->team;
        const vehInput* input = player->GetInput();
        m_race.players.back().signalling = input != nullptr && (input->buttons & vehInput::kHorn) != 0;
    }
}

// Pushes exactly one view per opponent, so m_race.opponents[k] always describes m_opponents[k];
// the second loop and the carrier index in UpdateBattle depend on that.
void aiOpponentManager::UpdateOpponentViews()
{
    m_race.opponents.clear();
    for (const auto& opponent : m_opponents) {
        // Every opponent keeps its index, a car-less one as a disabled obstacle.
        aiBrainObstacle seen;
        seen.type = 1;
        seen.disabled = true;
        if (vlCar* car = opponent->GetCar())
            seen = SeenCar(*car, opponent->Velocity(), 1);
        // Must follow the SeenCar assignment, which replaces the whole view and would wipe the
        // fields set from here on.
        seen.police = opponent->ControllerClassOf() == aiOpponent::kClassPolice;
        if (seen.police && opponent->Controller() != nullptr)
            seen.pursuing = opponent->Controller()->GetTarget();
        seen.team = opponent->team;
        seen.controllerKind = opponent->Controller() != nullptr ? opponent->Controller()->kind : -1;
        m_race.opponents.push_back(seen);
    }
    // What each controller is after, once every car's view is there to look it up in.
    for (std::size_t k = 0; k < m_opponents.size(); ++k) {
        aiBrainObstacle& seen = m_race.opponents[k];
        const aiBrain*   brain = m_opponents[k]->Controller();
        seen.aiming = brain != nullptr && brain->TargetPosition(seen.aim);
    }
}

// Acts on changes, not on presence. If one player enters, a second follows and the first leaves,
// the route starts once and nothing more happens until the second leaves too, which deactivates
// the car.
void aiOpponentManager::UpdateTriggers(const vlRaceBase& race)
{
    using Trigger = vlRaceTriggerSet::Trigger;
    const std::vector<Trigger>& triggers = race.mTriggers.GetTriggers();
    for (std::size_t i = 0; i < triggers.size() && i < m_triggerInside.size(); ++i) {
        const Trigger& trigger = triggers[i];
        if (trigger.action != vlRaceTriggerSet::kOpponentRoute && trigger.action != vlRaceTriggerSet::kOpponentPatrol)
            continue;
        // A trigger names a race entry, so it is looked up in m_entries. A refused police car has
        // no place there, and its trigger is skipped.
        const auto entry = std::find(m_entries.begin(), m_entries.end(), trigger.index);
        aiBrain*   brain = entry != m_entries.end() ? m_opponents[static_cast<std::size_t>(entry - m_entries.begin())]->Controller() : nullptr;
        // The kind test is what makes the static_cast to aiCopController below valid.
        if (brain == nullptr || brain->kind != aiBrain::kCop)
            continue;
        bool inside = false;
        for (const aiBrainObstacle& player : m_race.players)
            inside = inside || aiGround::Distance(player.position, trigger.position) < trigger.radius;
        auto& cop = static_cast<aiCopController&>(*brain);
        if (inside && m_triggerInside[i] == 0)
            trigger.action == vlRaceTriggerSet::kOpponentRoute ? cop.StartRoute() : cop.GoPatrolRoute();
        else if (!inside && m_triggerInside[i] != 0)
            cop.Deactivate();
        m_triggerInside[i] = inside ? 1 : 0;
    }
}

// Runs after UpdatePlayers, whose slot map and player count it needs. In a race that is not a
// battle the objective is left untouched.
void aiOpponentManager::UpdateBattle(const vlRaceBase* race)
{
    const vlBattleRace* battle = dynamic_cast<const vlBattleRace*>(race);
    if (!m_race.battle || battle == nullptr)
        return;
    aiBrainBattle& objective = m_race.objective;
    objective.bomb = battle->IsBomb();
    objective.teamRace = vlRaceBase::IsTeamMode();
    objective.atHome = battle->ObjectAtHome();
    objective.spawn = battle->SpawnPoint();
    objective.delivery = battle->DeliveryPoint();
    objective.carrierTeam = battle->CarrierTeam();
    // The carrier's racer index (player slots, then opponents) as an obstacle index.
    const int racer = battle->Carrier();
    const int slots = VLCONFIG.mLoadedRaceConfig.mNumPlayers;
    const int opponent = racer - slots;
    // Obstacle indices run through the players present, then the opponents. With 2 player slots
    // but one car present, racer 3 is opponent 1 and becomes obstacle 1 + 1 = 2. No carrier, a
    // player without a car or an index past the last opponent gives -1.
    objective.carrier = racer < 0                           ? -1
                      : racer < slots                       ? (racer < kPlayerSlots ? m_playerObstacle[racer] : -1)
                      : opponent < Count()                  ? static_cast<int>(m_race.players.size()) + opponent
                                                            : -1;
}

// The views are complete before any opponent runs, so those later in the array decide on the same
// picture as the first, not on positions already moved this frame.
void aiOpponentManager::Update(int raceState, float stateTime, float dt)
{
    UpdatePlayers();
    UpdateOpponentViews();
    const bool beforeStart =
        raceState == vlRaceStateDerived::kBeforeCountdown || raceState == vlRaceStateDerived::kCountdown;
    vlRaceManager*    races = vlRaceManager::GetInstance();
    const vlRaceBase* race = races != nullptr ? races->GetRace() : nullptr;
    UpdateBattle(race);
    if (race != nullptr)
        UpdateTriggers(*race);
    for (std::size_t k = 0; k < m_opponents.size(); ++k) {
        aiOpponent* opponent = m_opponents[k].get();
        if (!opponent->HasCar())
            continue;
        // The rubber band pulls by the lead the race's standings measured.
        if (race != nullptr && opponent->Controller() != nullptr)
            opponent->Controller()->referenceDistance = race->GetOpponentLead(m_entries[k]);
        opponent->raceFinished = race != nullptr && race->OpponentFinished(m_entries[k]) ? 1 : 0;
        // With an early start of -0.5 the car is held at clock -1.0, since -0.5 >= -1.0, and
        // drives at -0.4.
        if (beforeStart && opponent->EarlyStart() >= stateTime) {
            opponent->UpdateWaitingForStart(dt, stateTime);
            continue;
        }
        // This opponent leaves while the race is still counting down, so its simulation is put
        // into the driving state here.
        if (beforeStart)
            opponent->GetCar()->GetCarSim()->SetState(vlCarSim::kDriving);
        opponent->Update(dt, stateTime, vlCheats::AiDifficultyOverride);
    }
    // The race's rules see the opponents where the AI left them this frame.
    if (race != nullptr)
        for (std::size_t k = 0; k < m_opponents.size(); ++k)
            if (m_opponents[k]->HasCar())
                races->GetRace()->SetOpponentPosition(m_entries[k], m_opponents[k]->Position());
    // Steps once per frame and wraps: with 3 opponents it runs 0, 1, 2, 0. With none it stays 0.
    if (++m_rotation >= Count())
        m_rotation = 0;
}

void aiOpponentManager::Update()
{
    // The race clock: negative through the wait and the countdown, 0 at the start.
    const vlRaceStateDerived* state = vlRaceStateDerived::GetInstance();
    // Without a race state object the clock reads 0, the same as at the start.
    Update(vlRaceStateNow().state, state != nullptr ? state->RaceClock() : 0.0f, datFrameTimer::Seconds());
}

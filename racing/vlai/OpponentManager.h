#pragma once
// aiOpponentManager: every computer-driven car of a race. The race layer creates it at its
// opponents stage (Create, then Init) and destroys it on unload; each frame of a running race
// the game's update calls Update, which runs the opponents in array order: during the wait and
// the countdown an opponent holds its car until the state time passes its early start, then
// drives. Teams are dealt with the players counted first.
//
// Bad input: more than kMaxCops police entries are refused when the race loads (with a report),
// so the police table can never overflow from a file; an opponent whose car could not be built
// stays in the array without a car and every pass skips it. The race definition and the city
// level are borrowed for the race. Main thread only; Update allocates nothing.

#include "racing/vlai/CopHeli.h"
#include "racing/vlai/Opponent.h"

#include <memory>
#include <vector>

class vlRaceBase;
class vlRacerList;

class aiOpponentManager {
public:
    static constexpr int kMaxCops = 16;

    static aiOpponentManager* Create();
    static void               Destroy();
    static aiOpponentManager* GetInstance();

    // Builds the opponents of the race manager's race over the city level's roads (none without
    // a race, or when the race configuration disallows opponents).
    void Init(bool raceResourcesOpened);
    // The same for a given race and roads (the tests' way in).
    void Init(vlRaceBase& race, aiRailNetwork* network, const aiRouter* router, bool raceResourcesOpened);
    // One frame: raceState and stateTime are the race state's current state and time in it.
    void Update(int raceState, float stateTime, float dt);
    // One frame as the game runs it, from the race state and the engine's frame step.
    void Update();
    void Reset();
    void SkipPreRacePaths();
    // Leaves the racer list first: it only borrows the opponents.
    void ReleaseOpponents();
    // Enters every opponent with a car in the race's racer list after the players, so that
    // power-ups, slipstreams and their effects see the opponents too; false when the list is full.
    bool AddToRacerList(vlRacerList& list);

    int         Count() const { return static_cast<int>(m_opponents.size()); }
    int         CompetitorCount() const { return m_competitors; }
    aiOpponent& Opponent(int i) { return *m_opponents[static_cast<std::size_t>(i)]; }
    int         RotationIndex() const { return m_rotation; }
    int         HelicopterCount() const { return static_cast<int>(m_helicopters.size()); }
    aiCopHeli&  Helicopter(int i) { return *m_helicopters[static_cast<std::size_t>(i)]; }
    // Whether the running race's opponent AI gets this crashed opponent car out itself
    // (aiOpponent::RecoversOwnWreck); false for a player's car and without opponents.
    static bool RecoversOwnWreck(const vlCar& car);
    // Hands a repaired wreck in the water to its opponent's AI (aiOpponent::ResetInWater);
    // false, with nothing done, for a player's car and without opponents.
    static bool ResetInWater(vlCar& car);
    // The team of an opponent (1 or 2) by the race configuration's team mode.
    static int  TeamOf(int teamMode, int players, int index, int count);

private:
    // The running race's opponent that drives the car; none for a player's car.
    static aiOpponent* OwnerOf(const vlCar& car);
    void UpdatePlayers();
    // The opponents as the police and the racers see them at the frame's start.
    void UpdateOpponentViews();
    // The flag or bomb race's objective as the battle controllers see it this frame.
    void UpdateBattle(const vlRaceBase* race);
    // The race's opponent triggers: a player entering one starts its police car's route or
    // patrol, the last one leaving it idles the car.
    void UpdateTriggers(const vlRaceBase& race);
    // The race's helicopters, registered with the police tables.
    void AddHelicopters(const vlRaceBase& race, const aiRailNetwork* network, const aiRouter* router);

    std::vector<std::unique_ptr<aiOpponent>> m_opponents;
    std::vector<std::unique_ptr<aiCopHeli>>  m_helicopters;
    std::vector<int>                         m_entries;   // each opponent's entry in the race file
    std::vector<std::uint8_t>                m_triggerInside;   // per race trigger: a player was inside
    aiOpponentRace                           m_race;
    static constexpr int                     kPlayerSlots = 8;
    int                                      m_playerObstacle[kPlayerSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};   // by slot
    int                                      m_competitors = 0;
    int                                      m_rotation = 0;
};

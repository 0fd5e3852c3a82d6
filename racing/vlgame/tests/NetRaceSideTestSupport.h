#pragma once
// One program's way through a network race of two, for the tests that run two programs side by
// side: each frame it drives its own car round the demo's laps until it has finished and notes
// what the race shows: the race state, the loaded race's network flag, player count and own slot,
// the phase the session reached, whether the other member's car is in the race, the checkpoints
// and whether the results show once this side has finished. Main thread, from a side's frame hook.
// The parent then checks a side's notes and log with ExpectRacedToTheResults.

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

struct NetRaceSide {
    ScriptedDriver driver;
    int            raceState = -1;   // the last seen in the race
    int            checkpointsHit = -1, checkpoints = -1, playingPhase = -1;
    bool           otherCarInRace = false, finished = false, results = false;
    std::string    launch;           // "<network flag> <players> <own slot>" of the loaded race

    // One frame of the game state: drives and notes (see above).
    void Step(vlNetManagerDerived& net)
    {
        const int           state = vlRaceStateNow().state;
        const vlRaceConfig& loaded = VLCONFIG.mLoadedRaceConfig;
        const int           local = loaded.LocalPlayer();
        const vlPlayer*     me = vlGetPlayer(local);
        vlRaceManager*      manager = vlRaceManager::GetInstance();
        vlRaceBase*         race = manager ? manager->GetRace() : nullptr;
        if (!me || !race)
            return;
        raceState = state;
        if (state < vlRaceStateDerived::kRacing)
            return;
        launch = std::to_string(loaded.mNetworkRace) + " " + std::to_string(loaded.mNumPlayers) + " " +
                 std::to_string(loaded.mLocalNetworkSlot);
        if (net.InNetworkGame())   // until the host leaves
            playingPhase = net.GetPhase();
        checkpoints = race->GetCheckpointCount();
        checkpointsHit = race->GetProgress(local).checkpointsHit;
        otherCarInRace = otherCarInRace || vlGetPlayer(1 - local);
        const bool wasFinished = finished;
        finished = finished || race->GetProgress(local).finished;
        results = finished && state == vlRaceStateDerived::kResults;
        // The arrow keys are let go once at the finish, so that a side may then press them in the menus.
        if (!finished)
            driver.Step(me->GetMatrix());
        else if (!wasFinished)
            driver.Release();
    }

    // The notes as "key=value" lines of a side's seen file.
    void Write(std::ostream& out) const
    {
        out << "otherCar=" << otherCarInRace << "\nfinished=" << finished << "\nraceState=" << raceState
            << "\ncheckpoints=" << checkpointsHit << " of " << checkpoints << "\nlaunch=" << launch
            << "\nphase=" << playingPhase << "\n";
    }
};

// What the parent expects of a side that raced to the results, from the side's seen notes
// (`seen` answers a key) and its log: the sync points of loading and playing passed, the other
// member's car in the race passing every checkpoint, this side finished and the results shown
// with the other racer in them.
template <typename Seen>
void ExpectRacedToTheResults(const Seen& seen, const std::string& log, int otherPlayer)
{
    EXPECT_NE(log.find("WaitForSync(LOADING_GAME)"), std::string::npos);
    EXPECT_NE(log.find("WaitForSync(PLAYING)"), std::string::npos);
    EXPECT_EQ(seen("phase"), std::to_string(PHASE_PLAYING));
    EXPECT_EQ(seen("otherCar"), "1");
    EXPECT_EQ(seen("finished"), "1");
    EXPECT_EQ(seen("raceState"), std::to_string(vlRaceStateDerived::kResults))
        << "race state " << seen("raceState") << ", checkpoints " << seen("checkpoints");
    const int checkpoints = std::atoi(seen("checkpoints").c_str());
    EXPECT_GT(checkpoints, 0);
    for (int c = 0; c < checkpoints; ++c)
        EXPECT_NE(log.find("Checkpoint " + std::to_string(c) + " hit by player " + std::to_string(otherPlayer)),
                  std::string::npos)
            << "checkpoint " << c;
    EXPECT_NE(log.find("Result 2: racer"), std::string::npos);
    EXPECT_EQ(MissingFileLines(log), "");
}

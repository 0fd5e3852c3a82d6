#pragma once
// Shared by the game-state machine's tests: the layer manager and the machine over the shell's
// set-up, made on the city world's stand-ins; at the end a test's players go and world-call
// tracing is switched off.
// The configured race, also taken for the loaded one, is "race1" of the configured city, which
// like "race2" is a roam race.

#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/RoamRaceFile.h"
#include "racing/vlgame/tests/ShellTestSupport.h"
#include "racing/vlrace/players/PlayerManager.h"

#include <string>

class GameStateTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        const std::string races = std::string("tune/race/") + vlNameOf(vlCityNames, VLCONFIG.mRaceConfig.mCity) + "/";
        Write(races + "race1.rac", kTestRoamRace);
        Write(races + "race2.rac", kTestRoamRace);
        VLCONFIG.mRaceConfig.SetRaceName("race1");
        VLCONFIG.mLoadedRaceConfig.SetRaceName("race1");
        vlWorldPresent() = vlWorldManagers();
        BeforeMachine();
        vlLayerManager::Create();
        vlGameState::Create();
    }
    void TearDown() override
    {
        vlTraceWorldCalls(false);
        vlPlayerManager::DestroyInstance();   // a test's players
        vlGameState::Destroy();
        vlLayerManager::Destroy();
        ShellTest::TearDown();
    }
    // What a test's machine reads when it is made.
    virtual void BeforeMachine() {}

    vlGameState&    Machine() { return *vlGameState::GetInstance(); }
    vlLayerManager& Manager() { return *vlLayerManager::GetInstance(); }
};

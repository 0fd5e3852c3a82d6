#pragma once
// Shared by the game-state machine's tests: the layer manager and the machine over the shell's
// set-up, made on the world services' stand-ins, and world-call tracing switched off at the end.

#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/ShellTestSupport.h"

class GameStateTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        vlWorldPresent() = vlWorldManagers();
        BeforeMachine();
        vlLayerManager::Create();
        vlGameState::Create();
    }
    void TearDown() override
    {
        vlTraceWorldCalls(false);
        vlGameState::Destroy();
        vlLayerManager::Destroy();
        ShellTest::TearDown();
    }
    // What a test's machine reads when it is made.
    virtual void BeforeMachine() {}

    vlGameState&    Machine() { return *vlGameState::GetInstance(); }
    vlLayerManager& Manager() { return *vlLayerManager::GetInstance(); }
};

#pragma once
// Shared by the world layers' and replay tests: the "testphysics" city written into the scratch
// folder, the layer manager, the game-state machine and the game object, and one race frame as
// the main loop runs it.

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/services/ResourceLoader.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/ShellTestSupport.h"
#include "racing/vlgame/tests/TestPhysicsCity.h"
#include "racing/vlrace/cameras/replay/MovieDirector.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/core/Replay.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/phcore/bodies/SleepTracker.h"

#include <initializer_list>
#include <string>

class WorldTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (withHeap) {
            vlSystemArgs heap;
            heap.heapMegabytes = 4;
            const std::string base = folder.string();   // the engine's start keeps the scratch folder as its base
            heap.path = base.c_str();
            vlConfig::InitHeap(heap);
            gfxStartModels();   // as the game's start does, before any layer loads
        }
        vlWorldPresent() = vlWorldManagers();
        vlRaceStateNow() = vlRaceStateValues();
        // Each test's race is the program's first, whatever earlier tests drew and showed: the
        // game's and the directors' generators start where the program's do, and the directors
        // allow no special camera unless their own draws do.
        coreSrand(1);
        vlMovieDirector::ResetSharedState();
        datFrameTimer::FixedStep(60.0f, 1);
        datFrameTimer::Update();
        savedSleep = {phSleepSettings::linearThreshold, phSleepSettings::angularThreshold};
        WriteTestPhysics();
        VLCONFIG.mRaceConfig.mCity = kCityTestPhysics;
        VLCONFIG.mRaceConfig.SetRaceName("race1");
        vlLayerManager::Create();
        vlGameState::Create();
        vlGame::Create();
        vlResourceLoader::Create();
    }
    void TearDown() override
    {
        vlGameState::Destroy();
        vlLayerManager::Destroy();
        vlResourceLoader::Destroy();
        vlGame::Destroy();
        if (withHeap) {
            argFreeAll();   // the heap's start parsed the options into it
            vlConfig::ShutdownHeap();
        }
        datReplay::Stop();
        phSleepSettings::linearThreshold = savedSleep.first;
        phSleepSettings::angularThreshold = savedSleep.second;
        ShellTest::TearDown();
    }

    void WriteTestPhysics()
    {
        for (const auto& [path, contents] : TestPhysicsFiles())
            Write(path, contents);
    }

    vlGameState&    Machine() { return *vlGameState::GetInstance(); }
    vlLayerManager& Manager() { return *vlLayerManager::GetInstance(); }

    // The GAME state installs its measured frame time; the tests step the world by a fixed
    // 1/60 s, as the virtual clock does not move between their frames.
    void EnterGame()
    {
        console.clear();
        Machine().EnterState(kStateGame);
        datFrameTimer::FixedStep(60.0f, 1);
    }
    // The REPLAY state, played back with the fixed step the race was recorded with.
    void RequestReplay()
    {
        console.clear();
        Machine().PostRequest(kRequestReplay);
        Machine().ProcessRequests();
        datFrameTimer::FixedStep(60.0f, 1);
    }
    // One pass of the GAME or REPLAY state's world work.
    void Frame()
    {
        vlGame& game = *vlGame::GetInstance();
        game.PreUpdate();
        vlGame::Update();
        game.PostUpdate();
    }

    std::pair<float, float> savedSleep;
    bool                    withHeap = false;   // a game heap of 4 MiB while the test runs
};

// The game started as its main does, entered with a race of the scratch folder, and frames run
// until the race state reaches a state.
class RaceInGameTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        BeforeGameStart();
        vlResourceLoader::Destroy();   // the game's start makes its own
        vlGame::GetInstance()->Init();
    }
    // Files the game's start reads (the sound system mounts its stream archive there).
    virtual void BeforeGameStart() {}
    void TearDown() override
    {
        Manager().UnloadAll();
        WorldTest::TearDown();
    }
    // Enters "sprint", a checkpoint race of the test city without opponents, whose checkpoints
    // lie these distances ahead of the start.
    void EnterSprint(std::initializer_list<int> checkpointDistances)
    {
        std::string race = "racetype cp_ordered numopponents 0 numcheckpoints " +
                           std::to_string(checkpointDistances.size());
        for (int distance : checkpointDistances)
            race += " checkpoint 0 0 " + std::to_string(distance) + " 8 10 5 0";
        Write(std::string("tune/race/") + vlNameOf(vlCityNames, kCityTestPhysics) + "/sprint.rac",
              race + " PlayerPosDir 0 0 0 0 0 -1 NumShortcut 0\n");
        VLCONFIG.mRaceConfig.mRaceType = kRaceCpOrdered;
        VLCONFIG.mRaceConfig.SetRaceName("sprint");
        EnterGame();
    }
    // Frames until the race state reaches `state`, at most `limit` of them.
    void FramesUntil(int state, int limit)
    {
        for (int frame = 0; frame < limit && vlRaceStateNow().state < state; ++frame)
            Frame();
    }
};

#pragma once
// Shared by the world layers' and replay tests: the "testphysics" city written into the scratch
// folder (a ground sphere of 10 km as the city's bound, nearly flat where the cars and crates are, its octree limits, ten crates above the ground,
// the crate's bound and archetype, player 0's car tune), the layer manager, the game-state
// machine and the game object, and one race frame as the main loop runs it.

#include "racing/vlgame/Game.h"
#include "racing/vlgame/GameState.h"
#include "racing/vlgame/LayerManager.h"
#include "racing/vlgame/ResourceLoader.h"
#include "racing/vlgame/WorldServices.h"
#include "racing/vlgame/tests/ShellTestSupport.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Replay.h"
#include "racing/zel/src/phcore/SleepTracker.h"

#include <string>

class WorldTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (withHeap) {
            vlSystemArgs heap;
            heap.heapMegabytes = 4;
            vlConfig::InitHeap(heap);
        }
        vlWorldPresent() = vlWorldManagers();
        vlRaceStateNow() = vlRaceStateValues();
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
        Write("bound/testphysics.bnd", "version: 1.10\ntype: sphere\nradius: 10000\ncentroid: 0 -10000 0\n");
        Write("bound/testphysics.bndmax", "maxOtEdges: 300\nmaxOtPolys: 200\nmaxOtVerts: 100\n");
        Write("bound/crate.bnd", "version: 1.10\ntype: sphere\nradius: 0.5\n");
        Write("tune/phys/crate.phys", "version: 100\ntype: PHYS\nmass: 20\n");
        Write("tune/car/stubcar.stub", "mass: 1000\nradius: 1\nforce: 6000\n");
        std::string world = "extents: -200 -20 -200 200 100 200\nstart: 0 1 0\nfixedProps: 0\nstaticProps: 0\n";
        for (int i = 0; i < 10; ++i)
            world += "crate: " + std::to_string(2 * (i % 5) - 4) + " 2 " + std::to_string(-20 - 2 * (i / 5)) + "\n";
        Write("city/testphysics/testphysics.world", world);
    }

    vlGameState&    Machine() { return *vlGameState::GetInstance(); }
    vlLayerManager& Manager() { return *vlLayerManager::GetInstance(); }

    void EnterGame()
    {
        console.clear();
        Machine().EnterState(kStateGame);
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

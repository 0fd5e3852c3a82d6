#pragma once
// The opponents' fuzz targets' common run: the input read as a race file, every opponent put on
// the test car, and the opponent manager built over a 3 x 3 grid city and raced for a number of
// frames at 60 per second. Malformed text ends in the intercepted fatal report, which ends the
// run quietly; so does a fatal report while the opponents are built or race.

#include "racing/vlai/OpponentManager.h"
#include "racing/vlai/police/CopMgr.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/CarManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/world/roads/GridCity.h"
#include "racing/vlgame/world/roads/Router.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/vehicle/fuzz/FuzzCarFiles.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include "racing/vlai/tests/GridCityNetwork.h"

#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <cstdint>

inline bool FuzzFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Calls `eachFrame()` after the manager's update of every frame and `check(manager)` after the
// last one.
template <class EachFrame, class Check>
void RunFuzzRace(const std::uint8_t* data, std::size_t size, int frames, EachFrame eachFrame, Check check)
{
    FuzzConsoleCapture console;
    static datAssetManagerTree assets;
    phSetRefCounting(true);
    datFrameTimer::FixedStep(60.0f, 1);
    datFrameTimer::Update();
    vlConfig::Reset();
    FuzzServeCarFiles(TestCarFiles("vp_civica", {0, 1, 2, 3}));
    static aiRailNetwork network;
    static aiRouter      router;
    static bool          built = false;
    if (!built) {
        LoadGridCity(network, vlGridCity());
        router.Build(network);
        built = true;
    }
    FuzzMemoryStream  input(data, size);
    datAsciiTokenizer tokenizer("fuzz", input.Get());
    vlRaceBase        race;
    if (CatchProcessExit([&] { race.Load(tokenizer, nullptr); }).has_value())
        return;
    const auto car = static_cast<std::uint8_t>(vlConfig::LookupCar("vp_civica"));
    for (vlRaceOpponentDef& entry : race.mOpponents)
        entry.car = car;
    {
        TestCarScene scene;
        vlCarManager::Create(vlCarManager::kGameCapacity);
        aiCopMgr::Reset();
        CatchProcessExit([&] {
            aiOpponentManager manager;
            manager.Init(race, &network, &router, false);
            for (int frame = 0; frame < frames; ++frame) {
                manager.Update(vlRaceStateDerived::kRacing, frame / 60.0f, 1.0f / 60.0f);
                eachFrame();
                vehAutoMgr::GetInstance()->UpdateAll();
                scene.simulator->Step();
            }
            check(manager);
        });
        aiCopMgr::Reset();
        vlCarManager::Destroy();
    }
    delete phArchetypeMgr::Instance;
    ClearPivotCache();
}

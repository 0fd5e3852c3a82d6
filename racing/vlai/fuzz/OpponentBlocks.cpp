// A race file's opponent blocks as a modder or a damaged disk may leave them, built by the
// opponent manager on the test car over a 3 x 3 grid city and run for two seconds of racing.
// Malformed text ends in the intercepted fatal report; whatever loads must leave every car
// finite (routes, pre-race paths, personalities, rubber bands and early starts are all data).
// Inputs up to 256 KiB: a race file with eleven opponents and their routes.

#include "racing/vlai/OpponentManager.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/CarManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/world/GridCity.h"
#include "racing/vlgame/world/Router.h"
#include "racing/vlrace/RaceBase.h"
#include "racing/vlrace/RaceState.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/vehicle/fuzz/FuzzCarFiles.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include "racing/vlai/tests/GridCityNetwork.h"

#include "platform/win32/system/Process.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (256u << 10))
        return 0;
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
        return 0;
    // Every opponent drives the test car.
    const auto car = static_cast<std::uint8_t>(vlConfig::LookupCar("vp_civica"));
    for (vlRaceOpponentDef& entry : race.mOpponents)
        entry.car = car;
    {
        TestCarScene scene;
        vlCarManager::Create(vlCarManager::kGameCapacity);
        CatchProcessExit([&] {
            aiOpponentManager manager;
            manager.Init(race, &network, &router, false);
            for (int frame = 0; frame < 120; ++frame) {
                manager.Update(vlRaceStateDerived::kRacing, frame / 60.0f, 1.0f / 60.0f);
                vehAutoMgr::GetInstance()->UpdateAll();
                scene.simulator->Step();
            }
            for (int i = 0; i < manager.Count(); ++i)
                if (manager.Opponent(i).HasCar() && !Finite(manager.Opponent(i).Position()))
                    std::abort();
        });
        vlCarManager::Destroy();
    }
    delete phArchetypeMgr::Instance;
    ClearPivotCache();
    return 0;
}

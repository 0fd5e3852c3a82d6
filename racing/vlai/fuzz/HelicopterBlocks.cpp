// A race file's helicopter blocks and police entries as a modder or a damaged disk may leave
// them, built by the opponent manager over a 3 x 3 grid city and flown for four seconds beside
// the police cars: malformed text ends in the intercepted fatal report; whatever loads must keep
// every helicopter and its searchlight finite and within its speed limits.
// Inputs up to 64 KiB: a race file with four helicopters, their paths and two police cars.

#include "racing/vlai/CopHeli.h"
#include "racing/vlai/CopMgr.h"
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

// One that flew keeps its speed limits; one still waiting inactive has not flown yet.
void Check(const aiCopHeli& helicopter)
{
    const bool limited = helicopter.Speed() >= aiCopHeli::kMinSpeed && helicopter.Speed() <= aiCopHeli::kMaxSpeed;
    if (!Finite(helicopter.Position()) || !Finite(helicopter.AimPoint()) || !Finite(helicopter.LightHit()) ||
        (helicopter.Active() && !limited))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (64u << 10))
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
            for (int frame = 0; frame < 240; ++frame) {
                manager.Update(vlRaceStateDerived::kRacing, frame / 60.0f, 1.0f / 60.0f);
                aiCopMgr::UpdateHelicopters();
                vehAutoMgr::GetInstance()->UpdateAll();
                scene.simulator->Step();
            }
            for (int i = 0; i < manager.HelicopterCount(); ++i)
                Check(manager.Helicopter(i));
        });
        aiCopMgr::Reset();
        vlCarManager::Destroy();
    }
    delete phArchetypeMgr::Instance;
    ClearPivotCache();
    return 0;
}

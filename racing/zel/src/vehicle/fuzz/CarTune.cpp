// A car's "vehCarSim" tune file from the input: the test car is built with it on a flat level,
// added to a vehicle manager and driven for 60 frames at full throttle into a turn. Malformed
// values end in the parser's caught fatal report; whatever loads must keep the body finite.
// Inputs up to 64 KiB: a tune file of some hundred fields and their blocks.

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/AutoMgr.h"
#include "racing/zel/src/vehicle/fuzz/FuzzCarFiles.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    static datAssetManagerTree assets;
    phSetRefCounting(true);   // archetypes go with their last user
    datFrameTimer::FixedStep(60.0f, 1);
    datFrameTimer::Update();
    auto files = TestCarFiles("fuzz", {0, 1, 2, 3});
    files.emplace_back("tune/vehicle/fuzz.vehCarSim", std::string(reinterpret_cast<const char*>(data), size));
    FuzzServeCarFiles(std::move(files));
    {
        TestCarScene scene;
        vehAutoMgr manager(1);
        vehAutoMgr::SetInstance(&manager);
        phInst instance;
        CatchProcessExit([&] {
            TestCarFactory factory("fuzz", instance);
            std::unique_ptr<vehAuto> car = factory.Build();
            vehSim& sim = *car->GetSim();
            if (sim.GetNumWheels() != 4)   // the car's own files were not served
                std::abort();
            sim.SetStartPosition({0.0f, 1.0f, 0.0f});
            manager.Add(*car);
            car->Reset();
            sim.throttle = 1.0f;
            sim.steering = 0.3f;
            for (int frame = 0; frame < 60; ++frame) {
                manager.UpdateAll();
                scene.simulator->Step();
                const phRigidBody& body = *sim.GetBody();
                if (!Finite(body.GetPosition()) || !Finite(body.GetVelocity()) || !Finite(body.GetAngVelocity()))
                    std::abort();
            }
            manager.Remove(*car);
        });
        vehAutoMgr::SetInstance(nullptr);
    }
    delete phArchetypeMgr::Instance;
    ClearPivotCache();
    return 0;
}

#pragma once
// Shared by the game car's tune fuzz targets: player 0's car "fuzz" built by the player factory
// from the test car's files plus the given files (the fuzz input among them), on the flat test
// level, driven at full throttle into a turn for a number of frames with a hook after each.
// Malformed values end in the parser's caught fatal report; whatever loads must keep the car's
// body finite, else the target aborts.

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/CarManager.h"
#include "racing/vlcar/CarSim.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlrace/PlayerFactory.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/AutoMgr.h"
#include "racing/zel/src/vehicle/Pivot.h"
#include "racing/zel/src/vehicle/fuzz/FuzzCarFiles.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include "platform/win32/system/Process.h"

inline bool FuzzFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

template <typename Each>
void DriveFuzzGameCar(std::vector<std::pair<std::string, std::string>> extra, int frames, Each each)
{
    FuzzConsoleCapture console;
    static datAssetManagerTree assets;
    phSetRefCounting(true);
    datFrameTimer::FixedStep(60.0f, 1);
    datFrameTimer::Update();
    auto files = TestCarFiles("fuzz", {0, 1, 2, 3});
    for (auto& file : extra)
        files.push_back(std::move(file));
    FuzzServeCarFiles(std::move(files));
    vlConfig::Reset();
    {
        TestCarScene scene;
        vlCarManager::Create(vlCarManager::kGameCapacity);
        CatchProcessExit([&] {
            vlPlayerFactory factory("fuzz", 0, 0, -1);
            std::unique_ptr<vlCar> car = factory.Build();
            if (!car)
                return;
            vlCarSim& sim = *car->GetCarSim();
            sim.SetStartPosition({0.0f, 1.0f, 0.0f});
            car->Reset();
            sim.throttle = 1.0f;
            sim.steering = 0.3f;
            for (int frame = 0; frame < frames; ++frame) {
                vehAutoMgr::GetInstance()->UpdateAll();
                scene.simulator->Step();
                each(*car);
                const phRigidBody& body = *sim.GetBody();
                if (!FuzzFinite(body.GetPosition()) || !FuzzFinite(body.GetVelocity()))
                    std::abort();
            }
        });
        vlCarManager::Destroy();
    }
    vlConfig::Reset();
    delete phArchetypeMgr::Instance;
    ClearPivotCache();
}

#pragma once
// Shared by the game car's tune fuzz targets: player 0's car "fuzz" built by the player factory
// from the test car's files plus the given files (the fuzz input among them), on the flat test
// level, driven at full throttle into a turn for a number of frames with a hook after each.
// Malformed values end in the parser's caught fatal report; whatever loads must keep the car's
// body finite, else the target aborts. The tune files come from the input field by field
// (FuzzTuneFields.h), over the layout of the part as the test car's own files build it.

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/CarManager.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlrace/players/PlayerFactory.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/fuzz/PlainSchedule.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/parse/fuzz/FuzzTuneFields.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/AutoMgr.h"
#include "racing/zel/src/vehicle/Pivot.h"
#include "racing/zel/src/vehicle/fuzz/FuzzCarFiles.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include "platform/win32/system/processes/Process.h"

inline bool FuzzFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Frames a target drives the car for: long enough for a bad value to blow the body up, short
// enough for some twenty inputs a second under the sanitizers.
constexpr int kFuzzGameCarFrames = 30;

// Builds the car (with the test car's wheels asked for), hands it to `body` on the flat test
// level, and takes it all down again.
template <typename Body>
void WithFuzzGameCar(std::vector<std::pair<std::string, std::string>> extra, Body body,
                     const std::vector<int>& wheels = {0, 1, 2, 3})
{
    FuzzConsoleCapture console;
    static datAssetManagerTree assets;
    phSetRefCounting(true);
    datFrameTimer::FixedStep(60.0f, 1);
    datFrameTimer::Update();
    std::vector<std::pair<std::string, std::string>> files;
    for (auto& file : extra)   // first, so that they stand in for the test car's own
        files.push_back(std::move(file));
    for (auto& file : TestCarFiles("fuzz", wheels))
        files.push_back(std::move(file));
    FuzzServeCarFiles(std::move(files));
    vlConfig::Reset();
    {
        TestCarScene scene;
        vlCarManager::Create(vlCarManager::kGameCapacity);
        CatchProcessExit([&] {
            vlPlayerFactory factory("fuzz", 0, 0, -1);
            std::unique_ptr<vlCar> car = factory.Build();
            if (car)
                body(*car, scene);
        });
        vlCarManager::Destroy();
    }
    vlConfig::Reset();
    delete phArchetypeMgr::Instance;
    ClearPivotCache();
}

template <typename Each>
void DriveFuzzGameCar(std::vector<std::pair<std::string, std::string>> extra, int frames, Each each,
                      const std::vector<int>& wheels = {0, 1, 2, 3})
{
    WithFuzzGameCar(std::move(extra), [&](vlCar& car, TestCarScene& scene) {
        vlCarSim& sim = *car.GetCarSim();
        sim.SetStartPosition({0.0f, 1.0f, 0.0f});
        car.Reset();
        sim.throttle = 1.0f;
        sim.steering = 0.3f;
        for (int frame = 0; frame < frames; ++frame) {
            vehAutoMgr::GetInstance()->UpdateAll();
            scene.simulator->Step();
            each(car);
            const phRigidBody& body = *sim.GetBody();
            if (!FuzzFinite(body.GetPosition()) || !FuzzFinite(body.GetVelocity()))
                std::abort();
        }
    }, wheels);
}

// The tune layout of one part of the car the test car's own files build; `part` registers that
// part's fields on the parser it is given (named after the tune type).
template <typename Part>
FuzzTuneLayout FuzzGameCarLayout(const char* tuneType, Part part, const std::vector<int>& wheels = {0, 1, 2, 3})
{
    FuzzTuneLayout layout;
    WithFuzzGameCar({}, [&](vlCar& car, TestCarScene&) {
        datParser parser(tuneType);
        part(car, parser);
        layout = FuzzTuneLayoutOf(parser);
    }, wheels);
    return layout;
}

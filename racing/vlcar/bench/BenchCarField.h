#pragma once
// The vehicle benchmarks' field: players' cars from the player factory on a plane, with their
// files in a scratch folder. Included by benchmarks only.

#include "racing/vlcar/Car.h"
#include "racing/vlcar/CarManager.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/SSTurbo.h"
#include "racing/vlrace/players/PlayerFactory.h"
#include "racing/vlrace/players/Racer.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/AutoMgr.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/system/output/Console.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bench_field {

constexpr float kMph = 1.0f / vlSSTurbo::kMph;

// A racer of the list that is nothing more.
class BenchRacer : public vlRacer {
public:
    int GetObstacleKind() const override { return 0; }
};

// A test vehicle's files in a scratch folder, `cars` players' cars settled on a plane (five a
// row, 40 m apart), each car's racer in the racer list.
class CarField {
public:
    // `extra`: more files (path, text) beside the car's, written after them (so a file of the
    // same path replaces the car's); `name` and `wheels` as TestCarFiles takes them.
    explicit CarField(std::vector<std::pair<std::string, std::string>> extra = {}, const std::string& name = "vp_test",
                      const std::vector<int>& wheels = {0, 1, 2, 3}, int cars = 19)
        : m_folder("vl-car-bench"), m_racers(static_cast<std::size_t>(cars))
    {
        SetConsoleCapture(&m_console);
        auto files = TestCarFiles(name, wheels);
        for (auto& file : extra)
            files.push_back(std::move(file));
        for (const auto& [path, bytes] : files) {
            std::filesystem::create_directories((m_folder.Path() / path).parent_path());
            m_folder.WriteFile(path, bytes.data(), bytes.size());
        }
        datAssetManager::SetBasePath((m_folder.Path().string() + "/").c_str());
        phSetRefCounting(true);
        datFrameTimer::FixedStep(60.0f, 1);
        datFrameTimer::Update();
        m_scene = std::make_unique<TestCarScene>();
        vlCarManager::Create(cars);
        vlRacerList::CreateInstance();
        for (int i = 0; i < cars; ++i) {
            m_racers[static_cast<std::size_t>(i)].SetCar(vlPlayerFactory(name.c_str(), 0, i, 0).Build());
            vlCarSim* sim = Car(i).GetCarSim();
            sim->SetStartPosition({40.0f * float(i % 5) - 80.0f, 1.0f, 40.0f * float(i / 5) - 60.0f});
            Car(i).Reset();
            vlRacerList::GetInstance()->Add(&m_racers[static_cast<std::size_t>(i)]);
        }
        for (int frame = 0; frame < 60; ++frame) {
            vehAutoMgr::GetInstance()->UpdateAll();
            m_scene->simulator->Step();
        }
    }
    ~CarField()
    {
        vlRacerList::DestroyInstance();
        for (BenchRacer& racer : m_racers)
            racer.SetCar(nullptr);
        vlCarManager::Destroy();
        m_scene.reset();
        delete phArchetypeMgr::Instance;
        phArchetypeMgr::Instance = nullptr;
        ClearPivotCache();
        datAssetManager::SetBasePath("");
        SetConsoleCapture(nullptr);
    }
    CarField(const CarField&) = delete;
    CarField& operator=(const CarField&) = delete;

    vlCar& Car(int i) { return *m_racers[static_cast<std::size_t>(i)].GetCar(); }
    int    Count() const { return static_cast<int>(m_racers.size()); }
    // Puts car i's body at (x, z), facing -z, moving at `mph` along it.
    void Place(int i, float x, float z, float mph)
    {
        phRigidBody* body = Car(i).GetCarSim()->GetBody();
        Matrix34     m;
        m.Identity();
        m.d.Set(x, body->GetPosition().y, z);
        body->GetMatrix() = m;
        body->SetVelocity({0.0f, 0.0f, -mph * kMph});
        Car(i).GetCarSim()->vehSim::UpdateSpeed();
    }

private:
    std::string                   m_console;
    PrivateScratchFolder          m_folder;
    datAssetManagerTree           m_assets;
    std::unique_ptr<TestCarScene> m_scene;
    std::vector<BenchRacer>       m_racers;
};

} // namespace bench_field

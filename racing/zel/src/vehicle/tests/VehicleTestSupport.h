#pragma once
// Shared by the vehicle tests: the test car scene (CarScene.h) while a test runs, the car's
// files written into the scratch folder, and cars built by the test factory and stepped frame
// by frame, with or without a vehicle manager.

#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/AutoMgr.h"

class VehicleFixture : public PhysicsFixture {
protected:
    void SetUp() override
    {
        PhysicsFixture::SetUp();
        coreSrand(1);
        scene = std::make_unique<TestCarScene>();
    }
    void TearDown() override
    {
        vehAutoMgr::SetInstance(nullptr);
        if (manager)
            for (auto& car : cars)
                manager->Remove(*car);
        manager.reset();
        cars.clear();
        instances.clear();
        scene.reset();
        delete phArchetypeMgr::Instance;
        ClearPivotCache();
        PhysicsFixture::TearDown();
    }

    // The test car's files (CarScene.h) with the wheels asked for.
    void WriteCar(const std::string& name, const std::vector<int>& wheels = {0, 1, 2, 3}, bool bound = true)
    {
        for (const auto& [path, bytes] : TestCarFiles(name, wheels, bound))
            WriteFile(path, bytes);
    }
    void WriteTune(const std::string& name, const std::string& text) { WriteFile("tune/vehicle/" + name + ".vehCarSim", text); }

    // A car built and added (to the manager when there is one), reset at the position.
    vehAuto& Build(const std::string& name, const Vector3& start = {0.0f, 1.0f, 0.0f})
    {
        instances.push_back(std::make_unique<phInst>());
        TestCarFactory factory(name.c_str(), *instances.back());
        cars.push_back(factory.Build());
        vehAuto& car = *cars.back();
        Chassis(car).SetStartPosition(start);
        if (manager)
            manager->Add(car);
        car.Reset();
        return car;
    }
    static vehChassis& Chassis(vehAuto& car) { return static_cast<vehChassis&>(*car.GetSim()); }
    void UseManager(int capacity = 19)
    {
        manager = std::make_unique<vehAutoMgr>(capacity);
        vehAutoMgr::SetInstance(manager.get());
    }
    // One frame: the manager's pass (when there is one), then the physics step.
    void Frame()
    {
        if (manager)
            manager->UpdateAll();
        scene->simulator->Step();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    static float Height(vehAuto& car) { return car.GetSim()->GetBody()->GetPosition().y; }

    std::unique_ptr<TestCarScene>          scene;
    std::unique_ptr<vehAutoMgr>            manager;
    std::vector<std::unique_ptr<phInst>>   instances;
    std::vector<std::unique_ptr<vehAuto>>  cars;
};

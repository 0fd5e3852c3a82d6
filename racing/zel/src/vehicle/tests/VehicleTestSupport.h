#pragma once
// Shared by the vehicle tests: a flat level 2 km across with a simulator over it (the current
// level while a test runs), car files written into the scratch folder (a box bound and 48-byte
// wheel pivots), and cars built by a small factory and stepped frame by frame, with or without
// a vehicle manager.

#include "racing/zel/src/phbound/tests/FloorSupport.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/Simulator.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/level/LevelSimple.h"
#include "racing/zel/src/vehicle/AutoMgr.h"
#include "racing/zel/src/vehicle/Chassis.h"
#include "racing/zel/src/vehicle/Factory.h"
#include "racing/zel/src/vehicle/Pivot.h"

// Builds a vehicle with a chassis over a caller's instance, named after the car.
class TestCarFactory : public vehFactory {
public:
    TestCarFactory(const char* name, phInst& instance) : vehFactory(name), m_instance(instance) {}

protected:
    void MakeCar() override { m_product.reset(new vehAuto); }
    void MakeSim() override
    {
        auto chassis = std::make_unique<vehChassis>();
        chassis->Build(m_name, m_instance);
        chassis->Load(m_name);
        m_product->SetSim(std::move(chassis));
    }

private:
    phInst& m_instance;
};

// The text of a closed box mesh over the two corners.
inline std::string BoxGeometryText(const Vector3& lo, const Vector3& hi)
{
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i)
        v.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    return MeshGeometryText(v, {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}});
}

// The 48 bytes of a pivot file: identity rotation at the position.
inline std::string PivotBytes(const Vector3& position)
{
    std::string bytes;
    const float rows[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, position.x, position.y, position.z};
    for (float f : rows)
        PutFloat(bytes, f);
    return bytes;
}

class VehicleFixture : public PhysicsFixture {
protected:
    static constexpr float kWheelX = 0.8f, kWheelY = 0.35f, kWheelZ = 1.3f;

    void SetUp() override
    {
        PhysicsFixture::SetUp();
        coreSrand(1);
        level = std::make_unique<phLevelSimple>();
        level->SetLimits(16, 64, 64, 16);
        level->InitRooms({-1000.0f, -200.0f, -1000.0f}, {1000.0f, 200.0f, 1000.0f}, 100.0f);
        level->Init();
        phLevel::SetCurrent(level.get());
        simulator = std::make_unique<phSimulator>();
        simulator->Init(level.get());
        phBound* ground = phBoundFile::Load(TextInput(
            "version: 1.10\ntype: geometry\n" +
            MeshGeometryText({{-1000, 0, -1000}, {-1000, 0, 1000}, {1000, 0, 1000}, {1000, 0, -1000}}, {{0, 1, 2, 3}})));
        auto* archetype = new phArchetypePhys;
        archetype->SetBound(ground);
        groundInstance.SetArchetype(archetype);
        groundInstance.OwnMatrix().Identity();
        level->AddFixedObject(&groundInstance);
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
        simulator.reset();
        phLevel::SetCurrent(nullptr);
        level.reset();
        groundInstance.SetArchetype(nullptr);
        delete phArchetypeMgr::Instance;
        ClearPivotCache();
        PhysicsFixture::TearDown();
    }

    // "<name>_bound" a box 1.8 wide, 1.2 high and 4 long on y = 0, and the wheel pivots asked
    // for at (+-0.8, 0.35, +-1.3): whl0 and whl1 in front.
    void WriteCar(const std::string& name, const std::vector<int>& wheels = {0, 1, 2, 3}, bool bound = true)
    {
        if (bound)
            WriteFile("bound/" + name + "_bound.bnd",
                      "version: 1.10\ntype: geometry\n" + BoxGeometryText({-0.9f, 0.0f, -2.0f}, {0.9f, 1.2f, 2.0f}));
        for (int w : wheels)
            WriteFile("geometry/" + name + "_whl" + std::to_string(w) + ".mtx", PivotBytes(WheelPivot(w)));
    }
    static Vector3 WheelPivot(int w)
    {
        return {w % 2 == 0 ? -kWheelX : kWheelX, kWheelY, w < 2 ? kWheelZ : -kWheelZ};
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
        simulator->Step();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    static float Height(vehAuto& car) { return car.GetSim()->GetBody()->GetPosition().y; }

    std::unique_ptr<phLevelSimple>         level;
    std::unique_ptr<phSimulator>           simulator;
    phInst                                 groundInstance;
    std::unique_ptr<vehAutoMgr>            manager;
    std::vector<std::unique_ptr<phInst>>   instances;
    std::vector<std::unique_ptr<vehAuto>>  cars;
};

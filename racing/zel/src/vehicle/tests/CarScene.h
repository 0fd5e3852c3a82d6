#pragma once
// Shared by the vehicle tests, fuzz targets and benchmarks (no test framework here): a flat
// square level with a simulator over it, made the current level while it lives; the files of a
// test car (a box bound and 48-byte wheel pivots, by path below the asset folder); and a factory
// that builds a vehicle with a chassis over a caller's instance. Cars must go before the scene.

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/tests/FloorSupport.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/Simulator.h"
#include "racing/zel/src/phcore/level/LevelSimple.h"
#include "racing/zel/src/vehicle/Factory.h"
#include "racing/zel/src/vehicle/Pivot.h"
#include "racing/zel/src/vehicle/sim/Chassis.h"

// The text of a closed box mesh over the two corners.
inline std::string BoxGeometryText(const Vector3& lo, const Vector3& hi)
{
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i)
        v.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    return MeshGeometryText(v, {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}});
}

// A physics archetype over a closed box between the two corners, of the given type flags
// (what level queries select it by); owned by whoever sets it on an instance.
inline phArchetypePhys* BoxArchetype(const Vector3& lo, const Vector3& hi, std::uint32_t typeFlags)
{
    const std::string text = "version: 1.10\ntype: geometry\n" + BoxGeometryText(lo, hi);
    Stream* stream = Stream::OpenMemory(const_cast<char*>(text.data()), static_cast<int>(text.size()), false);
    datAsciiTokenizer tokenizer("box.bnd", stream);
    auto* archetype = new phArchetypePhys;
    archetype->SetBound(phBoundFile::Load(tokenizer));
    archetype->SetTypeFlag(typeFlags, true);
    stream->Close();
    return archetype;
}

// The 48 bytes of a pivot file: identity rotation at the position, little-endian floats.
inline std::string PivotBytes(const Vector3& position)
{
    const float rows[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, position.x, position.y, position.z};
    std::string bytes(sizeof rows, '\0');
    std::memcpy(bytes.data(), rows, sizeof rows);
    return bytes;
}

// The test car: a box 1.8 wide, 1.2 high and 4 long on y = 0, wheels at (+-0.8, 0.35, +-1.3),
// whl0 and whl1 in front.
constexpr float kTestWheelX = 0.8f, kTestWheelY = 0.35f, kTestWheelZ = 1.3f;

inline Vector3 TestWheelPivot(int w) { return {w % 2 == 0 ? -kTestWheelX : kTestWheelX, kTestWheelY, w < 2 ? kTestWheelZ : -kTestWheelZ}; }

inline std::string TestCarBoundText()
{
    return "version: 1.10\ntype: geometry\n" + BoxGeometryText({-0.9f, 0.0f, -2.0f}, {0.9f, 1.2f, 2.0f});
}

// Path and contents of each file of the car: "bound/<name>_bound.bnd" (when asked for) and
// "geometry/<name>_whl<w>.mtx" for each wheel.
inline std::vector<std::pair<std::string, std::string>> TestCarFiles(const std::string& name, const std::vector<int>& wheels,
                                                                     bool bound = true)
{
    std::vector<std::pair<std::string, std::string>> files;
    if (bound)
        files.emplace_back("bound/" + name + "_bound.bnd", TestCarBoundText());
    for (int w : wheels)
        files.emplace_back("geometry/" + name + "_whl" + std::to_string(w) + ".mtx", PivotBytes(TestWheelPivot(w)));
    return files;
}

// Builds a vehicle with a chassis over a caller's instance, model and tune named after the car.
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

// A flat ground at y = 0, `half` metres each way from the origin, in a level with a simulator.
class TestCarScene {
public:
    explicit TestCarScene(float half = 1000.0f, std::uint16_t active = 64)
        : level(std::make_unique<phLevelSimple>()), simulator(std::make_unique<phSimulator>())
    {
        level->SetLimits(16, active, 64, 16);
        level->InitRooms({-half, -200.0f, -half}, {half, 200.0f, half}, 100.0f);
        level->Init();
        phLevel::SetCurrent(level.get());
        simulator->Init(level.get());
        const std::string text = "version: 1.10\ntype: geometry\n" +
                                 MeshGeometryText({{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}},
                                                  {{0, 1, 2, 3}});
        Stream* stream = Stream::OpenMemory(const_cast<char*>(text.data()), static_cast<int>(text.size()), false);
        datAsciiTokenizer tokenizer("ground.bnd", stream);
        auto* archetype = new phArchetypePhys;
        archetype->SetBound(phBoundFile::Load(tokenizer));
        stream->Close();
        ground.SetArchetype(archetype);
        ground.OwnMatrix().Identity();
        level->AddFixedObject(&ground);
    }
    ~TestCarScene()
    {
        simulator.reset();
        level.reset();   // no longer the current level
        ground.SetArchetype(nullptr);
    }
    TestCarScene(const TestCarScene&) = delete;
    TestCarScene& operator=(const TestCarScene&) = delete;

    std::unique_ptr<phLevelSimple> level;
    std::unique_ptr<phSimulator>   simulator;
    phInst                         ground;
};

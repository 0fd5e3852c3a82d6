#pragma once
// Shared by the level and simulator tests: a room-grid level over a small world and sphere
// instances of PHYS archetypes that the fixture owns and frees before the level.

#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"

#include <memory>
#include <vector>

#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/level/LevelSimple.h"

class LevelFixture : public PhysicsFixture {
protected:
    void SetUp() override
    {
        PhysicsFixture::SetUp();
        level = std::make_unique<phLevelSimple>();
    }
    void TearDown() override
    {
        level.reset();
        instances.clear();
        PhysicsFixture::TearDown();
    }
    // A level of 50 m rooms over x and z from -100 to 100 with the given limits.
    void InitLevel(std::uint16_t fixed = 64, std::uint16_t active = 32, std::uint16_t inactive = 64,
                   std::uint16_t statics = 64)
    {
        level->SetLimits(fixed, active, inactive, statics);
        level->InitRooms(Vector3{-100.0f, -100.0f, -100.0f}, Vector3{100.0f, 100.0f, 100.0f}, 50.0f);
        level->Init();
    }
    // An instance of a new PHYS archetype over the bound (which the archetype takes).
    template <class Inst = phInst>
    Inst* Place(phBound* bound, const Vector3& position, float mass = 1.0f)
    {
        auto* archetype = new phArchetypePhys;
        archetype->SetBound(bound);
        archetype->SetMass(mass);
        auto instance = std::make_unique<Inst>();
        instance->SetArchetype(archetype);
        instance->OwnMatrix().d = position;
        Inst* raw = instance.get();
        instances.push_back(std::move(instance));
        return raw;
    }
    template <class Inst = phInst>
    Inst* Sphere(const Vector3& position, float radius = 0.5f, float mass = 1.0f)
    {
        return Place<Inst>(new phBoundSphere(radius), position, mass);
    }

    std::unique_ptr<phLevelSimple>       level;
    std::vector<std::unique_ptr<phInst>> instances;
};

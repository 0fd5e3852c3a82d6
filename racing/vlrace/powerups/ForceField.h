#pragma once
// vlForceField: one pooled force field of the race, a physics instance (class type 11) that owns
// its force-field bound and the archetype holding it. The archetype collides with nothing by its
// include flags and is typed as a field, so the level files the instance as a fixed object whose
// bound only pushes. The instance is never in the level at construction; the manager
// (vlForceFieldManager) adds and removes it. While reference counting is on, the instance keeps
// one reference of its own on the bound and the archetype, so that no release of the engine's
// frees these members. Main thread only.

#include <cstdint>

#include "racing/zel/src/phbound/forcefield/BoundForceField.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Inst.h"

class vlForceField : public phInst {
public:
    static constexpr int           kClassType = 11;
    static constexpr std::uint32_t kIncludeCleared = 0x1 | 0x10;
    static constexpr std::uint32_t kIncludeSet = 0x8000;
    static constexpr std::uint32_t kTypeCleared = 0x10;
    static constexpr std::uint32_t kTypeSet = 0x4000;

    vlForceField();
    ~vlForceField() override;

    int GetClassType() const override { return kClassType; }

    phBoundForceField&       Bound() { return m_bound; }
    const phBoundForceField& Bound() const { return m_bound; }
    const phArchetype&       Archetype() const { return m_archetype; }

    std::uint8_t flag = 1;   // the requester's, kept for whoever meets the field

private:
    phBoundForceField m_bound;
    phArchetype       m_archetype;
};

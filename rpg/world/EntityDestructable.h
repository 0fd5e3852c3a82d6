#pragma once
// CEntityDestructable (least form)
//
// The entity with hit points belongs to the world's entity stage. Blasts and deaths need its
// class descriptor (only destructable entities are hurt by a blast) and its "Default Death
// Type", an index into the death behaviour list (0: no death behaviours); this least form offers
// that and nothing else. The entity stage completes this class (hit points, damage, dying).

#include "rpg/world/EntityAnimated.h"

#include <cstdint>

class CEntityDestructable : public CEntityAnimated {
    DECLARE_CLASS_INFO(CEntityDestructable)

public:
    ~CEntityDestructable() override { DestroyOwnFields(); }

    std::uint32_t GetDefaultDeathType() const { return m_nDefaultDeathType; }
    void          SetDefaultDeathType(std::uint32_t index) { m_nDefaultDeathType = index; }

private:
    std::uint32_t m_nDefaultDeathType = 0;  // "Default Death Type"
};

#include "racing/vlrace/powerups/ForceField.h"

#include "racing/zel/src/phbound/Bound.h"

vlForceField::vlForceField()
{
    m_archetype.SetBound(&m_bound);
    m_archetype.SetIncludeFlag(kIncludeCleared, false);
    m_archetype.SetIncludeFlag(kIncludeSet, true);
    m_archetype.SetTypeFlag(kTypeCleared, false);
    m_archetype.SetTypeFlag(kTypeSet, true);
    SetArchetype(&m_archetype);
    // The instance's own references: the engine's releases never reach zero on these members.
    m_bound.AddRef();
    m_archetype.AddRef();
}

vlForceField::~vlForceField()
{
    // Dropped here, while the members still live; the base destructor then finds no archetype.
    SetArchetype(nullptr);
    m_archetype.SetBound(nullptr);
}

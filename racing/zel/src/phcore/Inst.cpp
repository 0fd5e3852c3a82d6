#include "racing/zel/src/phcore/Inst.h"

#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/level/Level.h"

phInst::phInst() { m_matrix.Identity(); }

phInst::~phInst() { SetArchetype(nullptr); }

void phInst::GetVelocityAtPoint(const Vector3&, Vector3& out) const { out.Zero(); }

void phInst::SetArchetype(phArchetype* archetype)
{
    if (archetype)
        archetype->AddRef();
    if (m_archetype)
        m_archetype->Release(true);
    m_archetype = archetype;
}

bool phInstBreakable::Break(phImpactList&, phLevel*, int& code)
{
    code = 1;
    return true;
}

void phInstBreakable::UpdateBroken(phLevel* level)
{
    if (level)
        level->Reset(levelIndex, staticIndex);
}

/*
 * Holds companion parts by raw pointer: the destructor deletes those still listed, while
 * TakeLastCompanion passes ownership to its caller and so returns the parts in reverse order of
 * adding.
 */
#include "rpg/world/parts/InternalRelocateCompanionHolder.h"

#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CInternalRelocateCompanionHolder, CLayerPartAI, 1.0f)

void CInternalRelocateCompanionHolder::RegisterProperties(CClassInfo&) {}

CInternalRelocateCompanionHolder::~CInternalRelocateCompanionHolder()
{
    for (CLayerPart* part : m_Companions) delete part;
    DestroyOwnFields();
}

CLayerPart* CInternalRelocateCompanionHolder::TakeLastCompanion()
{
    if (m_Companions.empty()) return nullptr;
    CLayerPart* part = m_Companions.back();
    m_Companions.pop_back();
    return part;
}

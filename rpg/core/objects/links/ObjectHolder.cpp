/*
 * Describes both containers to the class system as properties over raw pointers. The destructors
 * delete nothing directly: DestroyOwnFields releases what the properties describe, so an owned
 * member needs its property here.
 */
#include "rpg/core/objects/links/ObjectHolder.h"

#include "rpg/core/properties/arrays/ObjectArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/world/parts/LayerPart.h"

// ---- CObjectHolder ----------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CObjectHolder, CObject, 1.0f)

void CObjectHolder::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CObjectPointerProperty("Object", MemberOffset(&CObjectHolder::m_pObject), sizeof(CObject*), 0,
                                                CLayerPart::GetStaticClassInfo(), nullptr, nullptr));
}

CObjectHolder::~CObjectHolder() { DestroyOwnFields(); }

// ---- CObjectCollection ------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CObjectCollection, CObject, 1.0f)

void CObjectCollection::RegisterProperties(CClassInfo& info)
{
    // The property takes two offsets, the count's and the array pointer's, and a size that is the
    // sum of both members: 8 + 4 = 12 bytes with 64-bit pointers.
    info.AddProperty(new CObjectArrayProperty("Num Objects", MemberOffset(&CObjectCollection::m_nCount),
                                              sizeof(m_pHolders) + sizeof(m_nCount),
                                              MemberOffset(&CObjectCollection::m_pHolders),
                                              CObjectHolder::GetStaticClassInfo(), 0, nullptr));
}

CObjectCollection::~CObjectCollection() { DestroyOwnFields(); }

std::uint32_t CObjectCollection::GetCount() const { return m_nCount; }

// The holders lie by value in one block, so this points into it; the index is not checked.
CObjectHolder* CObjectCollection::GetHolder(std::uint32_t index) const { return m_pHolders + index; }

/*
 * Registers the cut's two integer fields as named properties, found by member offset, so that they
 * can be reached by name without knowing the type.
 */
#include "rpg/models/sequences/VerticalCut.h"

#include "rpg/core/properties/values/IntProperty.h"

IMPLEMENT_CLASS_INFO(CVerticalCut, CObject, 1.0f)

void CVerticalCut::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CIntProperty("Cut Offset", MemberOffset(&CVerticalCut::m_nCutOffset), 4, 1, 0, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Strip Sorting Y Offset", MemberOffset(&CVerticalCut::m_nStripSortingYOffset), 4,
                                      1, 0, nullptr, 0, 0));
}

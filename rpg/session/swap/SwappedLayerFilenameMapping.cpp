/*
 * Registers the fields of a mapping, so that its key, both file paths and both expiry flags are
 * reachable as named properties.
 */
#include "rpg/session/swap/SwappedLayerFilenameMapping.h"

#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/session/swap/TempFileProperty.h"

IMPLEMENT_CLASS_INFO(CSwappedLayerFilenameMapping, CObject, 1.0f)

void CSwappedLayerFilenameMapping::RegisterProperties(CClassInfo& info)
{
    using C = CSwappedLayerFilenameMapping;
    info.AddProperty(new CCharPtrProperty("Partial Layer Name", MemberOffset(&C::m_pszPartialLayerName), sizeof(char*),
                                          0, nullptr, nullptr));
    // The paths use CTempFileProperty where the key uses a plain string property, because a
    // mapping owns the files behind these two fields and not just their text.
    info.AddProperty(new CTempFileProperty("Current Temp File", MemberOffset(&C::m_pszCurrentTempFile)));
    info.AddProperty(new CTempFileProperty("Mission Temp File", MemberOffset(&C::m_pszMissionTempFile)));
    info.AddProperty(new CBoolProperty("Has Expired", MemberOffset(&C::m_bHasExpired), 1, 0, false, nullptr));
    info.AddProperty(new CBoolProperty("Expired This Mission", MemberOffset(&C::m_bExpiredThisMission), 1, 0, false,
                                       nullptr));
}

/*
 * Registers the team's two spawn point names and its model index as named properties, and settles
 * an unresolved model index once a binary load is done.
 */
#include "rpg/world/map/TeamInfo.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/models/ModelList.h"

IMPLEMENT_CLASS_INFO(CTeamInfo, CObject, 4.0f)

void CTeamInfo::RegisterProperties(CClassInfo& info)
{
    using C = CTeamInfo;
    info.AddProperty(
        new CStringProperty("Spawn Point Name", MemberOffset(&C::m_SpawnPointName), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(new CStringProperty("Re-Spawn Point Name", MemberOffset(&C::m_RespawnPointName), sizeof(CStr), 1,
                                         "", nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Model Type", MemberOffset(&C::m_nModelType), 4, 0, &GetModelList(),
                                                   nullptr, nullptr));
}

bool CTeamInfo::ReadCustomBinary(CFileStream&)
{
    // Entry 0 is also the field's initial value, so a team with an unresolved model ends up like a
    // newly made one.
    if (m_nModelType == kNoIndex) m_nModelType = 0;
    return true;
}

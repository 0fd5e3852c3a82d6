#include "rpg/world/map/TeamInfo.h"

#include "rpg/core/properties/StringProperty.h"

IMPLEMENT_CLASS_INFO(CTeamInfo, CObject, 4.0f)

void CTeamInfo::RegisterProperties(CClassInfo& info)
{
    using C = CTeamInfo;
    info.AddProperty(
        new CStringProperty("Spawn Point Name", MemberOffset(&C::m_SpawnPointName), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(new CStringProperty("Re-Spawn Point Name", MemberOffset(&C::m_RespawnPointName), sizeof(CStr), 1,
                                         "", nullptr));
}

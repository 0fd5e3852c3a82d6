#pragma once
// CTeamInfo: where a team enters a map (its spawn point) and re-enters it after a death.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/text/Str.h"

class CTeamInfo : public CObject {
    DECLARE_CLASS_INFO(CTeamInfo)

public:
    ~CTeamInfo() override { DestroyOwnFields(); }

    CStr m_SpawnPointName;    // "Spawn Point Name"
    CStr m_RespawnPointName;  // "Re-Spawn Point Name"
};

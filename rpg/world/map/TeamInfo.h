#pragma once
// CTeamInfo: where a team enters a map (its spawn point) and re-enters it after a death, and the
// model its members are made of ("Model Type", an entry of the model list written by name).

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CTeamInfo : public CObject {
    DECLARE_CLASS_INFO(CTeamInfo)

public:
    ~CTeamInfo() override { DestroyOwnFields(); }

    // A model name the list lacks reads from saved games as entry 0, as a blank one does from text.
    bool ReadCustomBinary(CFileStream& stream) override;

    CStr          m_SpawnPointName;    // "Spawn Point Name"
    CStr          m_RespawnPointName;  // "Re-Spawn Point Name"
    std::uint32_t m_nModelType = 0;    // "Model Type": an index into the model list
};
